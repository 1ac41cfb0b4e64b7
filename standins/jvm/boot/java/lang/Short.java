package java.lang;

public final class Short extends Number {
    private final short value;
    public Short(short value) { this.value = value; }
    public static Short valueOf(short v) { return new Short(v); }
    public int intValue() { return value; }
    public long longValue() { return value; }
    public float floatValue() { return value; }
    public double doubleValue() { return value; }
    public String toString() { return Integer.toString(value); }
}
