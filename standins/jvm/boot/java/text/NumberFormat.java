package java.text;

// Formats numbers by the digit counts and grouping of a subclass's
// pattern (DecimalFormat is the one the machine has).
public abstract class NumberFormat {
    public static NumberFormat getInstance() { return getNumberInstance(); }
    public static NumberFormat getNumberInstance() { return new DecimalFormat("#,##0.###"); }
    public static NumberFormat getIntegerInstance() { return new DecimalFormat("#,##0"); }
    public static NumberFormat getPercentInstance() { return new DecimalFormat("#,##0%"); }

    public abstract String format(double number);
    public abstract String format(long number);

    public final String format(Object number) {
        if (number instanceof Long || number instanceof Integer || number instanceof Short || number instanceof Byte)
            return format(((Number) number).longValue());
        if (number instanceof Number) return format(((Number) number).doubleValue());
        throw new IllegalArgumentException("Cannot format given Object as a Number");
    }

    public abstract void setMaximumFractionDigits(int digits);
    public abstract void setMinimumFractionDigits(int digits);
    public abstract void setMaximumIntegerDigits(int digits);
    public abstract void setMinimumIntegerDigits(int digits);
    public abstract int getMaximumFractionDigits();
    public abstract int getMinimumFractionDigits();
    public abstract int getMinimumIntegerDigits();
    public abstract void setGroupingUsed(boolean used);
    public abstract boolean isGroupingUsed();
}
