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
            throw new StringIndexOutOfBoundsException(start < 0 ? start : start + length);
        value = new char[length];
        System.arraycopy(chars, start, value, 0, length);
        offset = 0;
        count = length;
    }
    public String(String other) { value = other.value; offset = other.offset; count = other.count; }
    // Shares the array: only for builders that hand over their buffer.
    String(int start, int length, char[] chars) { value = chars; offset = start; count = length; }

    public int length() { return count; }
    public boolean isEmpty() { return count == 0; }
    public char charAt(int index) {
        if (index < 0 || index >= count) throw new StringIndexOutOfBoundsException(index);
        return value[offset + index];
    }
    public char[] toCharArray() {
        char[] r = new char[count];
        System.arraycopy(value, offset, r, 0, count);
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
    public int indexOf(int ch) { return indexOf(ch, 0); }
    public int indexOf(int ch, int from) {
        for (int i = Math.max(from, 0); i < count; i++) if (value[offset + i] == ch) return i;
        return -1;
    }
    public int indexOf(String s) {
        for (int i = 0; i + s.count <= count; i++) {
            int j = 0;
            while (j < s.count && value[offset + i + j] == s.value[s.offset + j]) j++;
            if (j == s.count) return i;
        }
        return -1;
    }
    public boolean startsWith(String prefix) { return prefix.count <= count && substring(0, prefix.count).equals(prefix); }
    public String substring(int begin) { return substring(begin, count); }
    public String substring(int begin, int end) {
        if (begin < 0) throw new StringIndexOutOfBoundsException(begin);
        if (end > count) throw new StringIndexOutOfBoundsException(end);
        if (begin > end) throw new StringIndexOutOfBoundsException(end - begin);
        return new String(offset + begin, end - begin, value);
    }
    public String concat(String s) {
        if (s.count == 0) return this;
        char[] r = new char[count + s.count];
        System.arraycopy(value, offset, r, 0, count);
        System.arraycopy(s.value, s.offset, r, count, s.count);
        return new String(0, r.length, r);
    }
    public String replace(char from, char to) {
        char[] r = toCharArray();
        for (int i = 0; i < r.length; i++) if (r[i] == from) r[i] = to;
        return new String(0, r.length, r);
    }
    public String toString() { return this; }
    public native String intern();

    public static String valueOf(Object o) { return o == null ? "null" : o.toString(); }
    public static String valueOf(char[] s) { return new String(s); }
    public static String valueOf(boolean b) { return b ? "true" : "false"; }
    public static String valueOf(char c) { char[] r = { c }; return new String(0, 1, r); }
    public static String valueOf(int i) { return Integer.toString(i); }
    public static String valueOf(long l) { return Long.toString(l); }
    public static String valueOf(float f) { return Float.toString(f); }
    public static String valueOf(double d) { return Double.toString(d); }
}
