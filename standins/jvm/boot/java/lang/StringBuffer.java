package java.lang;

// The synchronized builder: each operation of a StringBuilder under the
// buffer's lock.
public final class StringBuffer implements CharSequence {
    private final StringBuilder b;

    public StringBuffer() { b = new StringBuilder(); }
    public StringBuffer(int capacity) { b = new StringBuilder(capacity); }
    public StringBuffer(String s) { b = new StringBuilder(s); }
    public StringBuffer(CharSequence s) { b = new StringBuilder(s); }

    public synchronized StringBuffer append(String s) { b.append(s); return this; }
    public synchronized StringBuffer append(StringBuffer s) { b.append(s == null ? "null" : s.toString()); return this; }
    public synchronized StringBuffer append(Object o) { b.append(String.valueOf(o)); return this; }
    public synchronized StringBuffer append(CharSequence s) { b.append(s); return this; }
    public synchronized StringBuffer append(char[] s) { b.append(s); return this; }
    public synchronized StringBuffer append(char c) { b.append(c); return this; }
    public synchronized StringBuffer append(int i) { b.append(i); return this; }
    public synchronized StringBuffer append(long l) { b.append(l); return this; }
    public synchronized StringBuffer append(boolean v) { b.append(v); return this; }
    public synchronized StringBuffer append(float f) { b.append(f); return this; }
    public synchronized StringBuffer append(double d) { b.append(d); return this; }
    public synchronized StringBuffer insert(int at, String s) { b.insert(at, s); return this; }
    public synchronized StringBuffer insert(int at, char c) { b.insert(at, c); return this; }
    public synchronized StringBuffer insert(int at, int i) { b.insert(at, i); return this; }
    public synchronized StringBuffer insert(int at, Object o) { b.insert(at, o); return this; }
    public synchronized StringBuffer delete(int start, int end) { b.delete(start, end); return this; }
    public synchronized StringBuffer deleteCharAt(int index) { b.deleteCharAt(index); return this; }
    public synchronized StringBuffer replace(int start, int end, String s) { b.replace(start, end, s); return this; }
    public synchronized StringBuffer reverse() { b.reverse(); return this; }
    public synchronized int length() { return b.length(); }
    public synchronized char charAt(int index) { return b.charAt(index); }
    public synchronized void setCharAt(int index, char c) { b.setCharAt(index, c); }
    public synchronized void setLength(int n) { b.setLength(n); }
    public synchronized int indexOf(String s) { return b.indexOf(s); }
    public synchronized int lastIndexOf(String s) { return b.lastIndexOf(s); }
    public synchronized String substring(int start) { return b.substring(start); }
    public synchronized String substring(int start, int end) { return b.substring(start, end); }
    public synchronized CharSequence subSequence(int start, int end) { return b.substring(start, end); }
    public synchronized String toString() { return b.toString(); }
}
