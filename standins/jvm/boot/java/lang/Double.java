package java.lang;

public final class Double extends Number implements Comparable<Double> {
    public static final double POSITIVE_INFINITY = 1.0 / 0.0;
    public static final double NEGATIVE_INFINITY = -1.0 / 0.0;
    public static final double NaN = 0.0d / 0.0;
    public static final double MAX_VALUE = 0x1.fffffffffffffP+1023;
    public static final double MIN_VALUE = 0x0.0000000000001P-1022;
    public static final int SIZE = 64;
    private final double value;
    public Double(double value) { this.value = value; }
    public Double(String s) { this.value = parseDouble(s); }
    public static Double valueOf(double d) { return new Double(d); }
    public static Double valueOf(String s) { return new Double(parseDouble(s)); }
    public int intValue() { return (int) value; }
    public long longValue() { return (long) value; }
    public float floatValue() { return (float) value; }
    public double doubleValue() { return value; }
    public boolean isNaN() { return value != value; }
    public boolean isInfinite() { return isInfinite(value); }
    public static boolean isNaN(double d) { return d != d; }
    public static boolean isInfinite(double d) { return d == POSITIVE_INFINITY || d == NEGATIVE_INFINITY; }
    public static boolean isFinite(double d) { return Math.abs(d) <= MAX_VALUE; }
    public static native long doubleToRawLongBits(double d);
    public static long doubleToLongBits(double d) { return isNaN(d) ? 0x7ff8000000000000L : doubleToRawLongBits(d); }
    public static native double longBitsToDouble(long bits);
    public static native String toString(double d);
    public String toString() { return toString(value); }
    public int hashCode() { return hashCode(value); }
    public static int hashCode(double d) { long bits = doubleToLongBits(d); return (int) (bits ^ (bits >>> 32)); }
    public boolean equals(Object o) { return o instanceof Double && doubleToLongBits(((Double) o).value) == doubleToLongBits(value); }
    public int compareTo(Double o) { return compare(value, o.value); }
    public static int compare(double a, double b) {
        if (a < b) return -1;
        if (a > b) return 1;
        long x = doubleToLongBits(a), y = doubleToLongBits(b);
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    public static double sum(double a, double b) { return a + b; }
    public static double max(double a, double b) { return Math.max(a, b); }
    public static double min(double a, double b) { return Math.min(a, b); }

    public static double parseDouble(String s) {
        if (s == null) throw new NullPointerException();
        return parseText(checkedText(s));
    }
    // The text of a floating literal as Java reads one (surrounding blanks,
    // a sign, digits with a point, an exponent, a type suffix, NaN and
    // Infinity), ready for the C reader; NumberFormatException otherwise.
    static String checkedText(String s) {
        String t = s.trim();
        int i = 0, n = t.length();
        if (n > 0 && (t.charAt(0) == '+' || t.charAt(0) == '-')) i++;
        String rest = t.substring(i);
        if (rest.equals("NaN") || rest.equals("Infinity")) return t;
        int digits = 0;
        while (i < n && Character.isDigit(t.charAt(i))) { i++; digits++; }
        if (i < n && t.charAt(i) == '.') {
            i++;
            while (i < n && Character.isDigit(t.charAt(i))) { i++; digits++; }
        }
        boolean good = digits > 0;
        if (good && i < n && (t.charAt(i) == 'e' || t.charAt(i) == 'E')) {
            i++;
            if (i < n && (t.charAt(i) == '+' || t.charAt(i) == '-')) i++;
            int exponentDigits = 0;
            while (i < n && Character.isDigit(t.charAt(i))) { i++; exponentDigits++; }
            good = exponentDigits > 0;
        }
        int end = i;
        if (good && i < n && "fFdD".indexOf(t.charAt(i)) >= 0) i++;
        if (!good || i != n) throw new NumberFormatException(n == 0 ? "empty String" : "For input string: \"" + s + "\"");
        return t.substring(0, end);
    }
    private static native double parseText(String s);
}
