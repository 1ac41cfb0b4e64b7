package java.lang;

public final class Byte extends Number {
    private final byte value;
    public Byte(byte value) { this.value = value; }
    public static Byte valueOf(byte v) { return new Byte(v); }
    public int intValue() { return value; }
    public long longValue() { return value; }
    public float floatValue() { return value; }
    public double doubleValue() { return value; }
    public String toString() { return Integer.toString(value); }
}
