package java.lang;

public final class Character implements java.io.Serializable {
    public static final char MIN_VALUE = '\u0000';
    public static final char MAX_VALUE = '\uffff';
    private final char value;
    public Character(char value) { this.value = value; }
    public static Character valueOf(char c) { return new Character(c); }
    public char charValue() { return value; }
    public static boolean isDigit(char c) { return c >= '0' && c <= '9'; }
    public String toString() { return String.valueOf(value); }
}
