package java.lang;

public final class Long extends Number implements Comparable<Long> {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;
    public static final int SIZE = 64;
    public static final int BYTES = 8;
    private final long value;
    private static final Long[] cache = new Long[256];

    public Long(long value) { this.value = value; }
    public Long(String s) { this.value = parseLong(s); }
    public static Long valueOf(long l) {
        if (l < -128 || l > 127) return new Long(l);
        int k = (int) l + 128;
        Long box = cache[k];
        if (box == null) cache[k] = box = new Long(l);
        return box;
    }
    public static Long valueOf(String s) { return valueOf(parseLong(s)); }
    public int intValue() { return (int) value; }
    public long longValue() { return value; }
    public float floatValue() { return value; }
    public double doubleValue() { return value; }
    public int hashCode() { return hashCode(value); }
    public static int hashCode(long l) { return (int) (l ^ (l >>> 32)); }
    public boolean equals(Object o) { return o instanceof Long && ((Long) o).value == value; }
    public int compareTo(Long o) { return compare(value, o.value); }
    public static int compare(long a, long b) { return a < b ? -1 : (a == b ? 0 : 1); }
    public static int signum(long l) { return l < 0 ? -1 : (l == 0 ? 0 : 1); }
    public static long sum(long a, long b) { return a + b; }
    public static long max(long a, long b) { return Math.max(a, b); }
    public static long min(long a, long b) { return Math.min(a, b); }
    public static int bitCount(long l) {
        int n = 0;
        for (; l != 0; l &= l - 1) n++;
        return n;
    }
    public static int numberOfLeadingZeros(long l) {
        if (l == 0) return 64;
        int n = 0;
        while (l > 0) { l <<= 1; n++; }
        return n;
    }
    public static int numberOfTrailingZeros(long l) {
        if (l == 0) return 64;
        int n = 0;
        while ((l & 1) == 0) { l >>>= 1; n++; }
        return n;
    }
    public String toString() { return toString(value); }
    public static String toString(long l) { return toString(l, 10); }
    public static String toString(long l, int radix) {
        if (radix < Character.MIN_RADIX || radix > Character.MAX_RADIX) radix = 10;
        char[] buf = new char[65];
        int pos = 65;
        boolean neg = l < 0;
        if (!neg) l = -l;  // work on the negative value, which holds MIN_VALUE
        do { buf[--pos] = Character.forDigit((int) -(l % radix), radix); l /= radix; } while (l != 0);
        if (neg) buf[--pos] = '-';
        return new String(buf, pos, 65 - pos);
    }
    // The digits of an unsigned value in base 2^shift.
    static String toUnsigned(long l, int shift) {
        char[] buf = new char[64];
        int pos = 64;
        long mask = (1 << shift) - 1;
        do { buf[--pos] = Character.forDigit((int) (l & mask), 1 << shift); l >>>= shift; } while (l != 0);
        return new String(buf, pos, 64 - pos);
    }
    public static String toHexString(long l) { return toUnsigned(l, 4); }
    public static String toOctalString(long l) { return toUnsigned(l, 3); }
    public static String toBinaryString(long l) { return toUnsigned(l, 1); }
    public static long parseLong(String s) { return parseLong(s, 10); }
    public static long parseLong(String s, int radix) {
        if (s == null) throw new NumberFormatException("Cannot parse null string: null");
        return parse(s, radix, MIN_VALUE, MAX_VALUE);
    }
    // An optional sign and digits of the radix, within [min, max].
    static long parse(String s, int radix, long min, long max) {
        int i = 0, n = s.length();
        boolean neg = false;
        if (n > 0 && (s.charAt(0) == '-' || s.charAt(0) == '+')) { neg = s.charAt(0) == '-'; i = 1; }
        if (i == n) throw forInput(s, radix);
        long limit = neg ? min : -max;
        long multmin = limit / radix;
        long r = 0;
        for (; i < n; i++) {
            int d = Character.digit(s.charAt(i), radix);
            if (d < 0 || r < multmin) throw forInput(s, radix);
            r *= radix;
            if (r < limit + d) throw forInput(s, radix);
            r -= d;
        }
        return neg ? r : -r;
    }
    private static NumberFormatException forInput(String s, int radix) {
        return new NumberFormatException("For input string: \"" + s + "\"" + (radix == 10 ? "" : " under radix " + radix));
    }
}
