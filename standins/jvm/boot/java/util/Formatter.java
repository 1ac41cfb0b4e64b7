package java.util;

// printf-style formatting: %[index$][flags][width][.precision]conversion with
// the conversions b, c, d, o, x, X, e, E, f, s, S, n and %, the flags
// '-', '0', '+', ' ', ',' and '('. Floating values are rounded half up from
// their shortest decimal digits, as Double.toString gives them.
public final class Formatter {
    private final StringBuilder out = new StringBuilder();

    public Formatter() {}
    public String toString() { return out.toString(); }
    public StringBuilder out() { return out; }

    public Formatter format(String format, Object... args) {
        int next = 0;
        int i = 0, n = format.length();
        while (i < n) {
            char c = format.charAt(i);
            if (c != '%') { out.append(c); i++; continue; }
            int specStart = i++;
            int index = -1;
            int j = i;
            while (j < n && Character.isDigit(format.charAt(j))) j++;
            if (j < n && j > i && format.charAt(j) == '$') {
                index = Integer.parseInt(format.substring(i, j)) - 1;
                i = j + 1;
            }
            String flags = "";
            while (i < n && "-0+ ,(#".indexOf(format.charAt(i)) >= 0) flags += format.charAt(i++);
            int width = -1;
            j = i;
            while (i < n && Character.isDigit(format.charAt(i))) i++;
            if (i > j) width = Integer.parseInt(format.substring(j, i));
            int precision = -1;
            if (i < n && format.charAt(i) == '.') {
                j = ++i;
                while (i < n && Character.isDigit(format.charAt(i))) i++;
                if (i == j) throw new UnknownFormatConversionException("Conversion = '.'");
                precision = Integer.parseInt(format.substring(j, i));
            }
            if (i >= n) throw new UnknownFormatConversionException("Conversion = '%'");
            char conversion = format.charAt(i++);
            String spec = format.substring(specStart, i);
            if (conversion == 'n') { out.append('\n'); continue; }
            if (conversion == '%') { pad("%", flags, width, false); continue; }
            if ("bBcCdoxXeEfsSh".indexOf(conversion) < 0)
                throw new UnknownFormatConversionException("Conversion = '" + conversion + "'");
            int argument = index >= 0 ? index : next++;
            if (argument >= args.length) throw new MissingFormatArgumentException("Format specifier '" + spec + "'");
            pad(convert(args[argument], conversion, flags, precision), flags, width, "doxXeEf".indexOf(conversion) >= 0);
        }
        return this;
    }

    // Fills to the width with blanks, or for a number with flag '0' with
    // zeros after its sign.
    private void pad(String s, String flags, int width, boolean numeric) {
        if (width <= s.length()) { out.append(s); return; }
        if (numeric && flags.indexOf('0') >= 0 && flags.indexOf('-') < 0 && !s.equals("NaN") && s.indexOf("Infinity") < 0) {
            int at = 0;
            while (at < s.length() && "+- (".indexOf(s.charAt(at)) >= 0) at++;
            if (s.startsWith("0x", at)) at += 2;
            out.append(s, 0, at);
            for (int k = s.length(); k < width; k++) out.append('0');
            out.append(s, at, s.length());
            return;
        }
        boolean left = flags.indexOf('-') >= 0;
        if (left) out.append(s);
        for (int k = s.length(); k < width; k++) out.append(' ');
        if (!left) out.append(s);
    }

    private static IllegalFormatConversionException mismatch(char conversion, Object arg) {
        return new IllegalFormatConversionException(conversion + " != " + arg.getClass().getName());
    }

    private String convert(Object arg, char conversion, String flags, int precision) {
        String s;
        switch (conversion) {
            case 'b': case 'B':
                s = arg == null ? "false" : arg instanceof Boolean ? arg.toString() : "true";
                break;
            case 's': case 'S':
                s = String.valueOf(arg);
                break;
            case 'h':
                s = arg == null ? "null" : Integer.toHexString(arg.hashCode());
                break;
            case 'c': case 'C':
                if (arg == null) s = "null";
                else if (arg instanceof Character) s = arg.toString();
                else if (arg instanceof Integer || arg instanceof Short || arg instanceof Byte) s = String.valueOf((char) ((Number) arg).intValue());
                else throw mismatch(conversion, arg);
                break;
            case 'd': case 'o': case 'x': case 'X':
                if (arg == null) { s = "null"; break; }
                if (!(arg instanceof Integer || arg instanceof Long || arg instanceof Short || arg instanceof Byte)) throw mismatch(conversion, arg);
                s = integer(((Number) arg).longValue(), arg instanceof Long ? 64 : arg instanceof Integer ? 32 : arg instanceof Short ? 16 : 8,
                            conversion, flags);
                break;
            default:  // e, E, f
                if (arg == null) { s = "null"; break; }
                if (!(arg instanceof Double || arg instanceof Float)) throw mismatch(conversion, arg);
                s = real(((Number) arg).doubleValue(), conversion, flags, precision < 0 ? 6 : precision);
        }
        if (precision >= 0 && "bBsSh".indexOf(conversion) >= 0 && precision < s.length()) s = s.substring(0, precision);
        return Character.isUpperCase(conversion) ? s.toUpperCase() : s;
    }

    private static String group(String digits) {
        StringBuilder sb = new StringBuilder();
        for (int k = 0; k < digits.length(); k++) {
            if (k > 0 && (digits.length() - k) % 3 == 0) sb.append(',');
            sb.append(digits.charAt(k));
        }
        return sb.toString();
    }

    // The sign, zero padding and grouping of a magnitude's digits.
    private static String signed(boolean negative, String digits, String flags, int width) {
        if (flags.indexOf(',') >= 0) {
            int point = digits.indexOf('.');
            digits = point < 0 ? group(digits) : group(digits.substring(0, point)) + digits.substring(point);
        }
        String prefix = negative ? (flags.indexOf('(') >= 0 ? "(" : "-") : flags.indexOf('+') >= 0 ? "+" : flags.indexOf(' ') >= 0 ? " " : "";
        String suffix = negative && flags.indexOf('(') >= 0 ? ")" : "";
        return prefix + digits + suffix;
    }

    private String integer(long v, int bits, char conversion, String flags) {
        if (conversion == 'd') return signed(v < 0, v < 0 ? Long.toString(v).substring(1) : Long.toString(v), flags, -1);
        long unsigned = bits == 64 ? v : v & ((1L << bits) - 1);
        String digits = conversion == 'o' ? Long.toOctalString(unsigned) : Long.toHexString(unsigned);
        if (flags.indexOf('#') >= 0) digits = (conversion == 'o' ? "0" : "0x") + digits;
        return digits;
    }

    private String real(double v, char conversion, String flags, int precision) {
        if (Double.isNaN(v)) return "NaN";
        boolean negative = v < 0 || (v == 0 && 1 / v < 0);
        if (Double.isInfinite(v)) return signed(negative, "Infinity", flags, -1);
        double magnitude = Math.abs(v);
        // The shortest digits and the decimal exponent: magnitude = 0.DIGITS * 10^point.
        String text = Double.toString(magnitude);
        int e = text.indexOf('E');
        int exponent = e < 0 ? 0 : Integer.parseInt(text.substring(e + 1));
        String mantissa = e < 0 ? text : text.substring(0, e);
        int dot = mantissa.indexOf('.');
        String digits = mantissa.substring(0, dot) + mantissa.substring(dot + 1);
        int point = dot + exponent;
        int lead = 0;
        while (lead < digits.length() - 1 && digits.charAt(lead) == '0') { lead++; point--; }
        digits = digits.substring(lead);
        if (magnitude == 0) { digits = "0"; point = 1; }
        if (conversion == 'f') {
            String rounded = roundDigits(digits, point + precision);
            if (rounded.length() > Math.max(0, point + precision)) point++;  // a carry added a digit
            StringBuilder sb = new StringBuilder();
            int total = point + precision;
            while (rounded.length() < total) rounded += "0";
            if (point <= 0) {
                sb.append('0');
                if (precision > 0) {
                    sb.append('.');
                    for (int k = 0; k < precision; k++) {
                        int at = k + point;
                        sb.append(at < 0 ? '0' : rounded.charAt(at));
                    }
                }
            } else {
                sb.append(rounded, 0, point);
                if (precision > 0) sb.append('.').append(rounded, point, point + precision);
            }
            return signed(negative, sb.toString(), flags, -1);
        }
        // e: one digit before the point.
        String rounded = roundDigits(digits, precision + 1);
        int exp10 = magnitude == 0 ? 0 : point - 1;
        if (rounded.length() > precision + 1) { exp10++; rounded = rounded.substring(0, precision + 1); }
        while (rounded.length() < precision + 1) rounded += "0";
        StringBuilder sb = new StringBuilder().append(rounded.charAt(0));
        if (precision > 0) sb.append('.').append(rounded, 1, precision + 1);
        sb.append(conversion == 'E' ? 'E' : 'e').append(exp10 < 0 ? '-' : '+');
        int a = Math.abs(exp10);
        if (a < 10) sb.append('0');
        sb.append(a);
        return signed(negative, sb.toString(), flags, -1);
    }

    // The first `keep` digits rounded half up (a carry lengthens the result
    // by one); "" when keep < 0, and "1" or "" for keep == 0 by the first digit.
    private static String roundDigits(String digits, int keep) {
        if (keep < 0) return "";
        if (digits.length() <= keep) return digits;
        char[] d = digits.substring(0, keep).toCharArray();
        if (digits.charAt(keep) >= '5') {
            int k = keep - 1;
            while (k >= 0 && d[k] == '9') d[k--] = '0';
            if (k < 0) return "1" + new String(d);
            d[k]++;
        }
        return new String(d);
    }
}
