package java.text;

// Formats numbers by a pattern of the Java 8 class: a prefix, integer
// digits ('0' always shown, '#' when needed, ',' marking the grouping
// size), an optional '.' with fraction digits ('0' minimum, '#' more up to
// the maximum), a suffix, '%' or '\u2030' in either scaling the number, and
// text in single quotes; an optional negative subpattern after ';' gives
// its own prefix and suffix. Values are rounded half-even on their exact
// binary value.
public class DecimalFormat extends NumberFormat {
    private String positivePrefix = "", positiveSuffix = "";
    private String negativePrefix = "-", negativeSuffix = "";
    private int multiplier = 1;
    private int minInt = 1, maxInt = Integer.MAX_VALUE, minFrac = 0, maxFrac = 3;
    private int groupingSize = 3;
    private boolean grouping = true;
    private boolean decimalSeparatorAlwaysShown;

    public DecimalFormat() { this("#,##0.###"); }

    public DecimalFormat(String pattern) { applyPattern(pattern); }

    // The digits of a non-negative value rounded to `fraction` places, as
    // "123.4500" (no point when fraction is 0).
    private static native String fixedDigits(double magnitude, int fraction);

    public void applyPattern(String pattern) {
        if (pattern == null) throw new NullPointerException();
        int semicolon = unquotedIndex(pattern, ';');
        String positive = semicolon < 0 ? pattern : pattern.substring(0, semicolon);
        multiplier = 1;
        int[] at = new int[1];
        positivePrefix = affix(positive, at);
        int numberStart = at[0];
        number(positive, at);
        if (at[0] == numberStart) throw new IllegalArgumentException("Malformed pattern \"" + pattern + "\"");
        positiveSuffix = affix(positive, at);
        if (at[0] < positive.length()) throw new IllegalArgumentException("Malformed pattern \"" + pattern + "\"");
        negativePrefix = "-" + positivePrefix;
        negativeSuffix = positiveSuffix;
        if (semicolon >= 0) {
            String negative = pattern.substring(semicolon + 1);
            int[] n = new int[1];
            String prefix = affix(negative, n);
            int saveMinInt = minInt, saveMaxFrac = maxFrac, saveMinFrac = minFrac, saveGroup = groupingSize;
            boolean saveGrouping = grouping, saveShown = decimalSeparatorAlwaysShown;
            number(negative, n);
            minInt = saveMinInt; maxFrac = saveMaxFrac; minFrac = saveMinFrac; groupingSize = saveGroup;
            grouping = saveGrouping; decimalSeparatorAlwaysShown = saveShown;
            negativePrefix = prefix;
            negativeSuffix = affix(negative, n);
        }
    }

    private static int unquotedIndex(String s, char c) {
        boolean quoted = false;
        for (int i = 0; i < s.length(); i++) {
            char x = s.charAt(i);
            if (x == '\'') quoted = !quoted;
            else if (x == c && !quoted) return i;
        }
        return -1;
    }

    private static boolean isNumberChar(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

    // The literal text from at[0] up to the number part (or the end).
    private String affix(String p, int[] at) {
        StringBuilder sb = new StringBuilder();
        int i = at[0];
        while (i < p.length()) {
            char c = p.charAt(i);
            if (c == '\'') {
                int close = p.indexOf('\'', i + 1);
                if (close < 0) throw new IllegalArgumentException("Malformed pattern \"" + p + "\"");
                if (close == i + 1) sb.append('\'');
                else sb.append(p, i + 1, close);
                i = close + 1;
                continue;
            }
            if (isNumberChar(c)) break;
            if (c == '%') multiplier = 100;
            else if (c == '\u2030') multiplier = 1000;
            sb.append(c);
            i++;
        }
        at[0] = i;
        return sb.toString();
    }

    // The digits part: sets the digit counts and the grouping.
    private void number(String p, int[] at) {
        int i = at[0];
        int zeros = 0, hashes = 0, digitsSinceComma = -1, fracZeros = 0, fracHashes = 0;
        boolean point = false, comma = false;
        for (; i < p.length(); i++) {
            char c = p.charAt(i);
            if (!isNumberChar(c)) break;
            if (c == '.') {
                if (point) throw new IllegalArgumentException("Multiple decimal separators in pattern \"" + p + "\"");
                point = true;
            } else if (point) {
                if (c == ',') throw new IllegalArgumentException("Malformed pattern \"" + p + "\"");
                if (c == '0') {
                    if (fracHashes > 0) throw new IllegalArgumentException("Unexpected '0' in pattern \"" + p + "\"");
                    fracZeros++;
                } else {
                    fracHashes++;
                }
            } else if (c == ',') {
                comma = true;
                digitsSinceComma = 0;
            } else {
                if (c == '0') zeros++;
                else if (zeros > 0) throw new IllegalArgumentException("Unexpected '0' in pattern \"" + p + "\"");
                else hashes++;
                if (digitsSinceComma >= 0) digitsSinceComma++;
            }
        }
        at[0] = i;
        // "#.##" is read as "#0.##": integer digits without a '0' show one;
        // ".##" shows none.
        minInt = zeros == 0 && hashes > 0 ? 1 : zeros;
        maxInt = Integer.MAX_VALUE;
        minFrac = fracZeros;
        maxFrac = fracZeros + fracHashes;
        decimalSeparatorAlwaysShown = point && maxFrac == 0;
        grouping = comma && digitsSinceComma > 0;
        if (grouping) groupingSize = digitsSinceComma;
    }

    public String format(double number) {
        if (Double.isNaN(number)) return "\uFFFD";
        boolean negative = number < 0 || (number == 0 && 1 / number < 0);
        double magnitude = Math.abs(number) * multiplier;
        if (Double.isInfinite(magnitude))
            return (negative ? negativePrefix : positivePrefix) + "\u221E" + (negative ? negativeSuffix : positiveSuffix);
        String digits = fixedDigits(magnitude, maxFrac);
        int dot = digits.indexOf('.');
        String whole = dot < 0 ? digits : digits.substring(0, dot);
        String fraction = dot < 0 ? "" : digits.substring(dot + 1);
        return compose(negative, whole, fraction);
    }

    public String format(long number) {
        boolean negative = number < 0;
        String whole;
        if (multiplier == 1) {
            whole = negative ? Long.toString(number).substring(1) : Long.toString(number);
        } else {
            return format((double) number);
        }
        return compose(negative, whole, "");
    }

    private String compose(boolean negative, String whole, String fraction) {
        int end = fraction.length();
        while (end > minFrac && fraction.charAt(end - 1) == '0') end--;
        StringBuilder frac = new StringBuilder(fraction.substring(0, end));
        while (frac.length() < minFrac) frac.append('0');
        int lead = 0;
        while (lead < whole.length() && whole.charAt(lead) == '0') lead++;
        String digits = whole.substring(lead);
        while (digits.length() < minInt) digits = "0" + digits;
        if (digits.length() > maxInt) digits = digits.substring(digits.length() - maxInt);
        if (digits.isEmpty() && frac.length() == 0) digits = "0";
        StringBuilder sb = new StringBuilder();
        sb.append(negative ? negativePrefix : positivePrefix);
        for (int i = 0; i < digits.length(); i++) {
            if (i > 0 && grouping && groupingSize > 0 && (digits.length() - i) % groupingSize == 0) sb.append(',');
            sb.append(digits.charAt(i));
        }
        if (frac.length() > 0 || decimalSeparatorAlwaysShown) sb.append('.');
        sb.append(frac);
        sb.append(negative ? negativeSuffix : positiveSuffix);
        return sb.toString();
    }

    public void setMaximumFractionDigits(int digits) {
        maxFrac = Math.max(0, digits);
        if (minFrac > maxFrac) minFrac = maxFrac;
    }
    public void setMinimumFractionDigits(int digits) {
        minFrac = Math.max(0, digits);
        if (maxFrac < minFrac) maxFrac = minFrac;
    }
    public void setMaximumIntegerDigits(int digits) {
        maxInt = Math.max(0, digits);
        if (minInt > maxInt) minInt = maxInt;
    }
    public void setMinimumIntegerDigits(int digits) {
        minInt = Math.max(0, digits);
        if (maxInt < minInt) maxInt = minInt;
    }
    public int getMaximumFractionDigits() { return maxFrac; }
    public int getMinimumFractionDigits() { return minFrac; }
    public int getMinimumIntegerDigits() { return minInt; }
    public void setGroupingUsed(boolean used) { grouping = used; }
    public boolean isGroupingUsed() { return grouping; }
    public void setGroupingSize(int size) { groupingSize = size; }
    public int getGroupingSize() { return groupingSize; }
    public void setDecimalSeparatorAlwaysShown(boolean shown) { decimalSeparatorAlwaysShown = shown; }
    public String getPositivePrefix() { return positivePrefix; }
    public String getNegativePrefix() { return negativePrefix; }
    public int getMultiplier() { return multiplier; }
}
