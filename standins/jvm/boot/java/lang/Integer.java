package java.lang;

public final class Integer extends Number implements Comparable<Integer> {
    public static final int MIN_VALUE = 0x80000000;
    public static final int MAX_VALUE = 0x7fffffff;
    private final int value;
    public Integer(int value) { this.value = value; }
    public static Integer valueOf(int i) { return new Integer(i); }
    public int intValue() { return value; }
    public long longValue() { return value; }
    public float floatValue() { return value; }
    public double doubleValue() { return value; }
    public int hashCode() { return value; }
    public boolean equals(Object o) { return o instanceof Integer && ((Integer) o).value == value; }
    public int compareTo(Integer o) { return value < o.value ? -1 : (value == o.value ? 0 : 1); }
    public String toString() { return toString(value); }
    public static String toString(int i) { return Long.toString(i); }
    public static String toHexString(int i) {
        char[] buf = new char[8];
        int pos = 8;
        do { buf[--pos] = "0123456789abcdef".charAt(i & 15); i >>>= 4; } while (i != 0);
        return new String(buf, pos, 8 - pos);
    }
    public static int parseInt(String s) {
        int i = 0, n = s.length(), r = 0;
        boolean neg = false;
        if (n > 0 && (s.charAt(0) == '-' || s.charAt(0) == '+')) { neg = s.charAt(0) == '-'; i = 1; }
        if (i == n) throw new NumberFormatException(s);
        for (; i < n; i++) {
            int d = s.charAt(i) - '0';
            if (d < 0 || d > 9) throw new NumberFormatException(s);
            r = r * 10 - d;
        }
        return neg ? r : -r;
    }
}
