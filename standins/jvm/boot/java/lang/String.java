package java.lang;

public final class String implements java.io.Serializable, Comparable<String>, CharSequence {
    private final char[] value;
    private final int offset;
    private final int count;
    private int hash;


    public String() { value = new char[0]; offset = 0; count = 0; }
    public String(char[] chars) { this(chars, 0, chars.length); }
    public String(char[] chars, int start, int length) {
        if (start < 0 || length < 0 || start > chars.length - length)
            throw new StringIndexOutOfBoundsException("offset " + start + ", count " + length + ", length " + chars.length);
        value = new char[length];
        System.arraycopy(chars, start, value, 0, length);
        offset = 0;
        count = length;
    }
    public String(String other) { value = other.value; offset = other.offset; count = other.count; }
    public String(StringBuilder builder) { this(builder.toString()); }
    // Shares the array: only for builders that hand over their buffer.
    String(int start, int length, char[] chars) { value = chars; offset = start; count = length; }

    public int length() { return count; }
    public boolean isEmpty() { return count == 0; }
    public char charAt(int index) {
        if (index < 0 || index >= count) throw new StringIndexOutOfBoundsException("index " + index + ", length " + count);
        return value[offset + index];
    }
    public int codePointAt(int index) { return charAt(index); }
    public char[] toCharArray() {
        char[] r = new char[count];
        System.arraycopy(value, offset, r, 0, count);
        return r;
    }
    public void getChars(int begin, int end, char[] dst, int dstBegin) {
        checkRange(begin, end);
        System.arraycopy(value, offset + begin, dst, dstBegin, end - begin);
    }
    public byte[] getBytes() {
        byte[] r = new byte[count];
        for (int i = 0; i < count; i++) { char c = value[offset + i]; r[i] = (byte) (c < 0x80 ? c : '?'); }
        return r;
    }
    public boolean equals(Object other) {
        if (this == other) return true;
        if (!(other instanceof String)) return false;
        String s = (String) other;
        if (s.count != count) return false;
        for (int i = 0; i < count; i++)
            if (value[offset + i] != s.value[s.offset + i]) return false;
        return true;
    }
    public boolean equalsIgnoreCase(String s) {
        return s != null && s.count == count && regionMatches(true, 0, s, 0, count);
    }
    public boolean contentEquals(CharSequence cs) { return equals(cs.toString()); }
    public int hashCode() {
        int h = hash;
        if (h == 0) {
            for (int i = 0; i < count; i++) h = 31 * h + value[offset + i];
            hash = h;
        }
        return h;
    }
    public int compareTo(String other) {
        int n = Math.min(count, other.count);
        for (int i = 0; i < n; i++) {
            char a = value[offset + i], b = other.value[other.offset + i];
            if (a != b) return a - b;
        }
        return count - other.count;
    }
    public int compareToIgnoreCase(String other) {
        int n = Math.min(count, other.count);
        for (int i = 0; i < n; i++) {
            char a = value[offset + i], b = other.value[other.offset + i];
            if (a != b) {
                a = Character.toLowerCase(Character.toUpperCase(a));
                b = Character.toLowerCase(Character.toUpperCase(b));
                if (a != b) return a - b;
            }
        }
        return count - other.count;
    }
    public boolean regionMatches(int start, String other, int otherStart, int length) {
        return regionMatches(false, start, other, otherStart, length);
    }
    public boolean regionMatches(boolean ignoreCase, int start, String other, int otherStart, int length) {
        if (start < 0 || otherStart < 0 || start > (long) count - length || otherStart > (long) other.count - length) return false;
        for (int i = 0; i < length; i++) {
            char a = value[offset + start + i], b = other.value[other.offset + otherStart + i];
            if (a == b) continue;
            if (!ignoreCase) return false;
            if (Character.toUpperCase(a) != Character.toUpperCase(b) && Character.toLowerCase(a) != Character.toLowerCase(b)) return false;
        }
        return true;
    }
    public int indexOf(int ch) { return indexOf(ch, 0); }
    public int indexOf(int ch, int from) {
        for (int i = Math.max(from, 0); i < count; i++) if (value[offset + i] == ch) return i;
        return -1;
    }
    public int lastIndexOf(int ch) { return lastIndexOf(ch, count - 1); }
    public int lastIndexOf(int ch, int from) {
        for (int i = Math.min(from, count - 1); i >= 0; i--) if (value[offset + i] == ch) return i;
        return -1;
    }
    public int indexOf(String s) { return indexOf(s, 0); }
    public int indexOf(String s, int from) {
        for (int i = Math.max(from, 0); i + s.count <= count; i++)
            if (regionMatches(i, s, 0, s.count)) return i;
        return -1;
    }
    public int lastIndexOf(String s) { return lastIndexOf(s, count); }
    public int lastIndexOf(String s, int from) {
        for (int i = Math.min(from, count - s.count); i >= 0; i--)
            if (regionMatches(i, s, 0, s.count)) return i;
        return -1;
    }
    public boolean contains(CharSequence s) { return indexOf(s.toString()) >= 0; }
    public boolean startsWith(String prefix) { return startsWith(prefix, 0); }
    public boolean startsWith(String prefix, int from) { return regionMatches(from, prefix, 0, prefix.count); }
    public boolean endsWith(String suffix) { return regionMatches(count - suffix.count, suffix, 0, suffix.count); }
    private void checkRange(int begin, int end) {
        if (begin < 0 || begin > end || end > count)
            throw new StringIndexOutOfBoundsException("begin " + begin + ", end " + end + ", length " + count);
    }
    public String substring(int begin) { return substring(begin, count); }
    public String substring(int begin, int end) {
        checkRange(begin, end);
        if (begin == 0 && end == count) return this;
        return new String(offset + begin, end - begin, value);
    }
    public CharSequence subSequence(int begin, int end) { return substring(begin, end); }
    public String concat(String s) {
        if (s.count == 0) return this;
        char[] r = new char[count + s.count];
        System.arraycopy(value, offset, r, 0, count);
        System.arraycopy(s.value, s.offset, r, count, s.count);
        return new String(0, r.length, r);
    }
    public String replace(char from, char to) {
        if (indexOf(from) < 0) return this;
        char[] r = toCharArray();
        for (int i = 0; i < r.length; i++) if (r[i] == from) r[i] = to;
        return new String(0, r.length, r);
    }
    public String replace(CharSequence target, CharSequence replacement) {
        String t = target.toString(), r = replacement.toString();
        StringBuilder sb = new StringBuilder();
        int at = 0;
        if (t.count == 0) {
            for (int i = 0; i < count; i++) sb.append(r).append(value[offset + i]);
            return sb.append(r).toString();
        }
        for (int hit; (hit = indexOf(t, at)) >= 0; at = hit + t.count) sb.append(this, at, hit).append(r);
        return at == 0 ? this : sb.append(this, at, count).toString();
    }
    public boolean matches(String regex) { return java.util.regex.Pattern.matches(regex, this); }
    public String replaceAll(String regex, String replacement) {
        return java.util.regex.Pattern.compile(regex).matcher(this).replaceAll(replacement);
    }
    public String replaceFirst(String regex, String replacement) {
        return java.util.regex.Pattern.compile(regex).matcher(this).replaceFirst(replacement);
    }
    public String[] split(String regex) { return split(regex, 0); }
    public String[] split(String regex, int limit) { return java.util.regex.Pattern.compile(regex).split(this, limit); }
    // Each character's small letter; a capital I with dot above becomes "i"
    // and a combining dot; a capital sigma that ends a word becomes the final
    // small sigma.
    public String toLowerCase() {
        if (indexOf(0x130) >= 0) return replace("\u0130", "i\u0307").toLowerCase();
        char[] r = toCharArray();
        for (int i = 0; i < r.length; i++) {
            char c = r[i];
            boolean finalSigma = c == 0x3A3 && i > 0 && Character.isLetter(value[offset + i - 1])
                                 && (i + 1 == count || !Character.isLetter(value[offset + i + 1]));
            r[i] = finalSigma ? (char) 0x3C2 : Character.toLowerCase(c);
        }
        return new String(0, r.length, r);
    }
    // Each character's capital; a sharp s becomes "SS".
    public String toUpperCase() {
        if (indexOf(0xDF) >= 0) return replace("\u00df", "SS").toUpperCase();
        char[] r = toCharArray();
        for (int i = 0; i < r.length; i++) r[i] = Character.toUpperCase(r[i]);
        return new String(0, r.length, r);
    }
    public String trim() {
        int b = 0, e = count;
        while (b < e && value[offset + b] <= ' ') b++;
        while (e > b && value[offset + e - 1] <= ' ') e--;
        return substring(b, e);
    }
    public String toString() { return this; }
    public native String intern();
    public boolean isBlank() { return strip().isEmpty(); }
    public String strip() { return stripLeading().stripTrailing(); }
    public String stripLeading() {
        int b = 0;
        while (b < count && Character.isWhitespace(value[offset + b])) b++;
        return substring(b);
    }
    public String stripTrailing() {
        int e = count;
        while (e > 0 && Character.isWhitespace(value[offset + e - 1])) e--;
        return substring(0, e);
    }
    public String repeat(int times) {
        if (times < 0) throw new IllegalArgumentException("count is negative: " + times);
        StringBuilder sb = new StringBuilder(count * times);
        for (int i = 0; i < times; i++) sb.append(this);
        return sb.toString();
    }

    public static String join(CharSequence delimiter, CharSequence... parts) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < parts.length; i++) {
            if (i > 0) sb.append(delimiter);
            sb.append(parts[i]);
        }
        return sb.toString();
    }
    public static String join(CharSequence delimiter, Iterable<? extends CharSequence> parts) {
        StringBuilder sb = new StringBuilder();
        boolean first = true;
        for (CharSequence part : parts) {
            if (!first) sb.append(delimiter);
            sb.append(part);
            first = false;
        }
        return sb.toString();
    }
    public static String format(String format, Object... args) { return new java.util.Formatter().format(format, args).toString(); }

    public static String valueOf(Object o) { return o == null ? "null" : o.toString(); }
    public static String valueOf(char[] s) { return new String(s); }
    public static String valueOf(char[] s, int start, int length) { return new String(s, start, length); }
    public static String copyValueOf(char[] s) { return new String(s); }
    public static String valueOf(boolean b) { return b ? "true" : "false"; }
    public static String valueOf(char c) { char[] r = { c }; return new String(0, 1, r); }
    public static String valueOf(int i) { return Integer.toString(i); }
    public static String valueOf(long l) { return Long.toString(l); }
    public static String valueOf(float f) { return Float.toString(f); }
    public static String valueOf(double d) { return Double.toString(d); }
}
