package java.lang;

public final class Long extends Number implements Comparable<Long> {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;
    private final long value;
    public Long(long value) { this.value = value; }
    public static Long valueOf(long l) { return new Long(l); }
    public int intValue() { return (int) value; }
    public long longValue() { return value; }
    public float floatValue() { return value; }
    public double doubleValue() { return value; }
    public int hashCode() { return (int) (value ^ (value >>> 32)); }
    public boolean equals(Object o) { return o instanceof Long && ((Long) o).value == value; }
    public int compareTo(Long o) { return value < o.value ? -1 : (value == o.value ? 0 : 1); }
    public String toString() { return toString(value); }
    public static String toString(long l) {
        char[] buf = new char[20];
        int pos = 20;
        boolean neg = l < 0;
        if (!neg) l = -l;  // work on the negative value, which holds MIN_VALUE
        do { buf[--pos] = (char) ('0' - (l % 10)); l /= 10; } while (l != 0);
        if (neg) buf[--pos] = '-';
        return new String(buf, pos, 20 - pos);
    }
}
