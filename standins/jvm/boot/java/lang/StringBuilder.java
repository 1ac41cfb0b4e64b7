package java.lang;

public final class StringBuilder implements CharSequence {
    private char[] value;
    private int count;

    public StringBuilder() { value = new char[16]; }
    public StringBuilder(int capacity) {
        if (capacity < 0) throw new NegativeArraySizeException(Integer.toString(capacity));
        value = new char[capacity];
    }
    public StringBuilder(String s) { value = new char[s.length() + 16]; append(s); }
    public StringBuilder(CharSequence s) { value = new char[s.length() + 16]; append(s); }

    private void ensure(int extra) {
        if (count + extra > value.length) {
            char[] n = new char[Math.max(value.length * 2 + 2, count + extra)];
            System.arraycopy(value, 0, n, 0, count);
            value = n;
        }
    }
    private void checkIndex(int index, int limit) {
        if (index < 0 || index >= limit) throw new StringIndexOutOfBoundsException("index " + index + ",length " + limit);
    }
    private void checkRange(int start, int end, int limit) {
        if (start < 0 || start > end || end > limit)
            throw new StringIndexOutOfBoundsException("start " + start + ", end " + end + ", length " + limit);
    }
    public StringBuilder append(String s) {
        if (s == null) s = "null";
        int n = s.length();
        ensure(n);
        s.getChars(0, n, value, count);
        count += n;
        return this;
    }
    public StringBuilder append(StringBuilder s) { return append(s == null ? "null" : s.toString()); }
    public StringBuilder append(Object o) { return append(String.valueOf(o)); }
    public StringBuilder append(CharSequence s) { return append(String.valueOf(s)); }
    public StringBuilder append(CharSequence s, int start, int end) {
        if (s == null) s = "null";
        checkRange(start, end, s.length());
        ensure(end - start);
        for (int i = start; i < end; i++) value[count++] = s.charAt(i);
        return this;
    }
    public StringBuilder append(char[] s) { return append(new String(s)); }
    public StringBuilder append(char[] s, int start, int length) { return append(new String(s, start, length)); }
    public StringBuilder append(char c) { ensure(1); value[count++] = c; return this; }
    public StringBuilder append(int i) { return append(Integer.toString(i)); }
    public StringBuilder append(long l) { return append(Long.toString(l)); }
    public StringBuilder append(boolean b) { return append(b ? "true" : "false"); }
    public StringBuilder append(float f) { return append(Float.toString(f)); }
    public StringBuilder append(double d) { return append(Double.toString(d)); }
    public StringBuilder insert(int at, String s) {
        checkRange(at, at, count);
        if (s == null) s = "null";
        int n = s.length();
        ensure(n);
        System.arraycopy(value, at, value, at + n, count - at);
        s.getChars(0, n, value, at);
        count += n;
        return this;
    }
    public StringBuilder insert(int at, char c) { return insert(at, String.valueOf(c)); }
    public StringBuilder insert(int at, int i) { return insert(at, Integer.toString(i)); }
    public StringBuilder insert(int at, long l) { return insert(at, Long.toString(l)); }
    public StringBuilder insert(int at, boolean b) { return insert(at, String.valueOf(b)); }
    public StringBuilder insert(int at, double d) { return insert(at, Double.toString(d)); }
    public StringBuilder insert(int at, Object o) { return insert(at, String.valueOf(o)); }
    public StringBuilder insert(int at, char[] s) { return insert(at, new String(s)); }
    public StringBuilder delete(int start, int end) {
        if (end > count) end = count;
        checkRange(start, end, count);
        System.arraycopy(value, end, value, start, count - end);
        count -= end - start;
        return this;
    }
    public StringBuilder deleteCharAt(int index) {
        checkIndex(index, count);
        return delete(index, index + 1);
    }
    public StringBuilder replace(int start, int end, String s) {
        if (end > count) end = count;
        checkRange(start, end, count);
        delete(start, end);
        return insert(start, s);
    }
    public int length() { return count; }
    public int capacity() { return value.length; }
    public char charAt(int index) {
        checkIndex(index, count);
        return value[index];
    }
    public void setCharAt(int index, char c) {
        checkIndex(index, count);
        value[index] = c;
    }
    public void setLength(int n) {
        if (n < 0) throw new StringIndexOutOfBoundsException(n);
        ensure(Math.max(0, n - count));
        for (int i = count; i < n; i++) value[i] = 0;
        count = n;
    }
    public int indexOf(String s) { return toString().indexOf(s); }
    public int indexOf(String s, int from) { return toString().indexOf(s, from); }
    public int lastIndexOf(String s) { return toString().lastIndexOf(s); }
    public String substring(int start) { return substring(start, count); }
    public String substring(int start, int end) {
        checkRange(start, end, count);
        return new String(value, start, end - start);
    }
    public CharSequence subSequence(int start, int end) { return substring(start, end); }
    public StringBuilder reverse() {
        for (int i = 0, j = count - 1; i < j; i++, j--) { char t = value[i]; value[i] = value[j]; value[j] = t; }
        return this;
    }
    public String toString() { return new String(value, 0, count); }
}
