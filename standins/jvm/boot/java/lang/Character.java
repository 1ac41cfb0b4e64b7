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
    // Greek and Cyrillic capitals and small letters, the scripts besides Latin
    // whose case is converted.
    private static boolean greekUpper(int c) {
        return c == 0x386 || (c >= 0x388 && c <= 0x38A) || c == 0x38C || c == 0x38E || c == 0x38F || (c >= 0x391 && c <= 0x3AB && c != 0x3A2);
    }
    private static boolean greekLower(int c) { return c == 0x390 || (c >= 0x3AC && c <= 0x3CE); }
    private static boolean cyrillicUpper(int c) { return c >= 0x400 && c <= 0x42F; }
    private static boolean cyrillicLower(int c) { return c >= 0x430 && c <= 0x45F; }
    // Latin Extended-A: pairs of capital and small letter, the capital on the
    // even code point but in U+0139-0148 and U+0179-017E.
    private static boolean extendedUpper(int c) {
        if (c < 0x100 || c > 0x17F) return false;
        if (c == 0x130 || c == 0x178) return true;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return false;
        boolean oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return (c & 1) == (oddUpper ? 1 : 0);
    }
    // Ranges above Latin-1 that hold no letters: combining marks, punctuation,
    // symbols, other scripts' digits, surrogates, private use, compatibility
    // punctuation (first and last of each); letters of other scripts are
    // letters without case.
    private static final String NOT_LETTERS =
        "\u0300\u036f\u0374\u0375\u037e\u037e\u0384\u0385\u0387\u0387\u0482\u0489\u055a\u055f\u0589\u058a"
        + "\u0591\u05c7\u0600\u061f\u064b\u066d\u06f0\u06f9\u0966\u096f\u2000\u2070\u2072\u207e\u2080\u208f"
        + "\u20a0\u2101\u2103\u2106\u2108\u2109\u2114\u2114\u2116\u2118\u211e\u2123\u2125\u2125\u2127\u2127"
        + "\u2129\u2129\u212e\u212e\u213a\u213b\u2140\u2144\u214a\u214d\u214f\u2182\u2185\u2bff\u2e00\u2e2e"
        + "\u2e30\u2e7f\u3000\u3004\u3007\u3030\u3036\u303a\u303d\u303f\u3099\u309c\u30a0\u30a0\u30fb\u30fb"
        + "\ud800\uf8ff\ufe00\ufe6f\ufeff\uff20\uff3b\uff40\uff5b\uff65\uffe0\uffff";
    private static boolean inRanges(String ranges, int c) {
        for (int k = 0; k < ranges.length(); k += 2)
            if (c >= ranges.charAt(k) && c <= ranges.charAt(k + 1)) return true;
        return false;
    }
    public static boolean isDigit(char c) { return isDigit((int) c); }
    public static boolean isDigit(int c) {
        return (c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9) || (c >= 0x966 && c <= 0x96F)
            || (c >= 0xFF10 && c <= 0xFF19);
    }
    public static boolean isLetter(char c) { return isLetter((int) c); }
    public static boolean isLetter(int c) {
        if (c <= 0xFF) return latinUpper(c) || latinLower(c);
        return c <= 0xFFFF ? !inRanges(NOT_LETTERS, c) : true;
    }
    public static boolean isLetterOrDigit(char c) { return isLetter(c) || isDigit(c); }
    public static boolean isLetterOrDigit(int c) { return isLetter(c) || isDigit(c); }
    public static boolean isAlphabetic(int c) { return isLetter(c); }
    public static boolean isUpperCase(char c) { return isUpperCase((int) c); }
    public static boolean isUpperCase(int c) { return latinUpper(c) || greekUpper(c) || cyrillicUpper(c) || extendedUpper(c); }
    public static boolean isLowerCase(char c) { return isLowerCase((int) c); }
    public static boolean isLowerCase(int c) { return latinLower(c) || greekLower(c) || cyrillicLower(c) || (c >= 0x100 && c <= 0x17F && !extendedUpper(c)); }
    public static boolean isWhitespace(char c) { return isWhitespace((int) c); }
    public static boolean isWhitespace(int c) {
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007)
            || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
    }
    public static boolean isSpaceChar(char c) { return c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000; }
    public static char toUpperCase(char c) {
        if (c >= 'a' && c <= 'z') return (char) (c - 32);
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (char) (c - 32);
        if (c == 0xFF) return (char) 0x178;
        if (c == 0xB5) return (char) 0x39C;
        if (c == 0x3AC) return (char) 0x386;
        if (c >= 0x3AD && c <= 0x3AF) return (char) (c - 37);
        if (c == 0x3C2) return (char) 0x3A3;
        if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return (char) (c - 32);
        if (c == 0x3CC) return (char) 0x38C;
        if (c == 0x3CD || c == 0x3CE) return (char) (c - 63);
        if (c >= 0x430 && c <= 0x44F) return (char) (c - 32);
        if (c >= 0x450 && c <= 0x45F) return (char) (c - 80);
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        if (c >= 0x100 && c <= 0x17F && !extendedUpper(c) && c != 0x138 && c != 0x149) return (char) (c - 1);
        return c;
    }
    public static int toUpperCase(int c) { return c <= 0xFFFF ? toUpperCase((char) c) : c; }
    public static char toLowerCase(char c) {
        if (c >= 'A' && c <= 'Z') return (char) (c + 32);
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return (char) (c + 32);
        if (c == 0x386) return (char) 0x3AC;
        if (c >= 0x388 && c <= 0x38A) return (char) (c + 37);
        if (c == 0x38C) return (char) 0x3CC;
        if (c == 0x38E || c == 0x38F) return (char) (c + 63);
        if (greekUpper(c)) return (char) (c + 32);
        if (c >= 0x410 && c <= 0x42F) return (char) (c + 32);
        if (c >= 0x400 && c <= 0x40F) return (char) (c + 80);
        if (c == 0x130) return 'i';
        if (c == 0x178) return (char) 0xFF;
        if (extendedUpper(c)) return (char) (c + 1);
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
