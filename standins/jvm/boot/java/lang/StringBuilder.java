package java.lang;

public final class StringBuilder implements CharSequence {
    private char[] value;
    private int count;

    public StringBuilder() { value = new char[16]; }
    public StringBuilder(int capacity) { value = new char[capacity]; }
    public StringBuilder(String s) { value = new char[s.length() + 16]; append(s); }

    private void ensure(int extra) {
        if (count + extra > value.length) {
            char[] n = new char[Math.max(value.length * 2 + 2, count + extra)];
            System.arraycopy(value, 0, n, 0, count);
            value = n;
        }
    }
    public StringBuilder append(String s) {
        if (s == null) s = "null";
        int n = s.length();
        ensure(n);
        for (int i = 0; i < n; i++) value[count++] = s.charAt(i);
        return this;
    }
    public StringBuilder append(Object o) { return append(String.valueOf(o)); }
    public StringBuilder append(CharSequence s) { return append(String.valueOf(s)); }
    public StringBuilder append(char[] s) { return append(new String(s)); }
    public StringBuilder append(char c) { ensure(1); value[count++] = c; return this; }
    public StringBuilder append(int i) { return append(Integer.toString(i)); }
    public StringBuilder append(long l) { return append(Long.toString(l)); }
    public StringBuilder append(boolean b) { return append(b ? "true" : "false"); }
    public StringBuilder append(float f) { return append(Float.toString(f)); }
    public StringBuilder append(double d) { return append(Double.toString(d)); }
    public int length() { return count; }
    public char charAt(int index) {
        if (index < 0 || index >= count) throw new StringIndexOutOfBoundsException(index);
        return value[index];
    }
    public void setLength(int n) { ensure(Math.max(0, n - count)); for (int i = count; i < n; i++) value[i] = 0; count = n; }
    public StringBuilder reverse() {
        for (int i = 0, j = count - 1; i < j; i++, j--) { char t = value[i]; value[i] = value[j]; value[j] = t; }
        return this;
    }
    public String toString() { return new String(value, 0, count); }
}
