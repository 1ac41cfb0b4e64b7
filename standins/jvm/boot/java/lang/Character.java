package java.lang;

public final class Character implements java.io.Serializable, Comparable<Character> {
    public static final char MIN_VALUE = '\u0000';
    public static final char MAX_VALUE = '\uffff';
    public static final int MIN_RADIX = 2;
    public static final int MAX_RADIX = 36;
    private final char value;
    private static final Character[] cache = new Character[128];

    public Character(char value) { this.value = value; }
    public static Character valueOf(char c) {
        if (c >= 128) return new Character(c);
        Character box = cache[c];
        if (box == null) cache[c] = box = new Character(c);
        return box;
    }
    public char charValue() { return value; }
    public int hashCode() { return value; }
    public static int hashCode(char c) { return c; }
    public boolean equals(Object o) { return o instanceof Character && ((Character) o).value == value; }
    public int compareTo(Character o) { return compare(value, o.value); }
    public static int compare(char a, char b) { return a - b; }
    public String toString() { return String.valueOf(value); }
    public static String toString(char c) { return String.valueOf(c); }

    // Latin-1 letters: A-Z, a-z, and the accented ones from U+00C0 but for the
    // multiplication and division signs.
    private static boolean latinUpper(int c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
    private static boolean latinLower(int c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == 0xB5 || c == 0xAA || c == 0xBA; }
    public static boolean isDigit(char c) { return c >= '0' && c <= '9'; }
    public static boolean isDigit(int c) { return c >= '0' && c <= '9'; }
    public static boolean isLetter(char c) { return isLetter((int) c); }
    public static boolean isLetter(int c) { return latinUpper(c) || latinLower(c) || c > 0xFF; }
    public static boolean isLetterOrDigit(char c) { return isLetter(c) || isDigit(c); }
    public static boolean isLetterOrDigit(int c) { return isLetter(c) || isDigit(c); }
    public static boolean isAlphabetic(int c) { return isLetter(c); }
    public static boolean isUpperCase(char c) { return latinUpper(c); }
    public static boolean isUpperCase(int c) { return latinUpper(c); }
    public static boolean isLowerCase(char c) { return latinLower(c); }
    public static boolean isLowerCase(int c) { return latinLower(c); }
    public static boolean isWhitespace(char c) { return isWhitespace((int) c); }
    public static boolean isWhitespace(int c) { return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20); }
    public static boolean isSpaceChar(char c) { return c == ' ' || c == 0xA0; }
    public static char toUpperCase(char c) {
        if (c >= 'a' && c <= 'z') return (char) (c - 32);
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (char) (c - 32);
        if (c == 0xFF) return (char) 0x178;
        if (c == 0xB5) return (char) 0x39C;
        return c;
    }
    public static int toUpperCase(int c) { return c <= 0xFFFF ? toUpperCase((char) c) : c; }
    public static char toLowerCase(char c) {
        if (c >= 'A' && c <= 'Z') return (char) (c + 32);
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (char) (c + 32);
        return c;
    }
    public static int toLowerCase(int c) { return c <= 0xFFFF ? toLowerCase((char) c) : c; }
    public static int digit(char c, int radix) { return digit((int) c, radix); }
    public static int digit(int c, int radix) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
        return radix >= MIN_RADIX && radix <= MAX_RADIX && d < radix ? d : -1;
    }
    public static int getNumericValue(char c) { return digit(c, MAX_RADIX); }
    public static char forDigit(int digit, int radix) {
        if (digit < 0 || digit >= radix || radix < MIN_RADIX || radix > MAX_RADIX) return '\0';
        return (char) (digit < 10 ? '0' + digit : 'a' + digit - 10);
    }
}
