package java.lang;

public final class Integer extends Number implements Comparable<Integer> {
    public static final int MIN_VALUE = 0x80000000;
    public static final int MAX_VALUE = 0x7fffffff;
    public static final int SIZE = 32;
    public static final int BYTES = 4;
    private final int value;
    // The boxes of -128 to 127 are shared, as valueOf promises.
    private static final Integer[] cache = new Integer[256];

    public Integer(int value) { this.value = value; }
    public Integer(String s) { this.value = parseInt(s); }
    public static Integer valueOf(int i) {
        if (i < -128 || i > 127) return new Integer(i);
        Integer box = cache[i + 128];
        if (box == null) cache[i + 128] = box = new Integer(i);
        return box;
    }
    public static Integer valueOf(String s) { return valueOf(parseInt(s)); }
    public static Integer valueOf(String s, int radix) { return valueOf(parseInt(s, radix)); }
    public byte byteValue() { return (byte) value; }
    public short shortValue() { return (short) value; }
    public int intValue() { return value; }
    public long longValue() { return value; }
    public float floatValue() { return value; }
    public double doubleValue() { return value; }
    public int hashCode() { return value; }
    public static int hashCode(int i) { return i; }
    public boolean equals(Object o) { return o instanceof Integer && ((Integer) o).value == value; }
    public int compareTo(Integer o) { return compare(value, o.value); }
    public static int compare(int a, int b) { return a < b ? -1 : (a == b ? 0 : 1); }
    public static int signum(int i) { return (i >> 31) | (-i >>> 31); }
    public static int sum(int a, int b) { return a + b; }
    public static int max(int a, int b) { return Math.max(a, b); }
    public static int min(int a, int b) { return Math.min(a, b); }
    public static int bitCount(int i) {
        int n = 0;
        for (; i != 0; i &= i - 1) n++;
        return n;
    }
    public static int numberOfLeadingZeros(int i) {
        if (i == 0) return 32;
        int n = 0;
        while (i > 0) { i <<= 1; n++; }
        return n;
    }
    public static int numberOfTrailingZeros(int i) {
        if (i == 0) return 32;
        int n = 0;
        while ((i & 1) == 0) { i >>>= 1; n++; }
        return n;
    }
    public static int highestOneBit(int i) { return i == 0 ? 0 : MIN_VALUE >>> numberOfLeadingZeros(i); }
    public static int lowestOneBit(int i) { return i & -i; }
    public static int reverse(int i) {
        int r = 0;
        for (int k = 0; k < 32; k++) { r = (r << 1) | (i & 1); i >>>= 1; }
        return r;
    }
    public String toString() { return toString(value); }
    public static String toString(int i) { return Long.toString(i); }
    public static String toString(int i, int radix) { return Long.toString(i, radix); }
    public static String toHexString(int i) { return Long.toUnsigned(i & 0xffffffffL, 4); }
    public static String toOctalString(int i) { return Long.toUnsigned(i & 0xffffffffL, 3); }
    public static String toBinaryString(int i) { return Long.toUnsigned(i & 0xffffffffL, 1); }
    public static int parseInt(String s) { return parseInt(s, 10); }
    public static int parseInt(String s, int radix) {
        if (s == null) throw new NumberFormatException("Cannot parse null string: null");
        long r = Long.parse(s, radix, MIN_VALUE, MAX_VALUE);
        return (int) r;
    }
}
