package java.io;

// Prints text as UTF-8 bytes: to the virtual machine's standard output
// (fd 1) or error stream (fd 2), or into another output stream. Like the
// Java 8 class it never throws IOException: checkError() tells of a failed
// write.
public class PrintStream extends FilterOutputStream implements Closeable {
    private final int fd;  // -1 when printing into `out`
    private final boolean autoFlush;
    private boolean trouble;

    public PrintStream(int fd) {
        super(null);
        this.fd = fd;
        this.autoFlush = true;
    }

    public PrintStream(OutputStream out) { this(out, false); }

    public PrintStream(OutputStream out, boolean autoFlush) {
        super(requireStream(out));
        this.fd = -1;
        this.autoFlush = autoFlush;
    }

    private static OutputStream requireStream(OutputStream out) {
        if (out == null) throw new NullPointerException("Null output stream");
        return out;
    }

    private static native void write0(int fd, String s);
    private static native void writeBytes0(int fd, byte[] b, int off, int len);

    public void write(int b) {
        if (fd >= 0) {
            writeBytes0(fd, new byte[] {(byte) b}, 0, 1);
            return;
        }
        try {
            out.write(b);
            if (b == '\n' && autoFlush) out.flush();
        } catch (IOException e) {
            trouble = true;
        }
    }

    public void write(byte[] b, int off, int len) {
        checkRange(b, off, len);
        if (fd >= 0) {
            writeBytes0(fd, b, off, len);
            return;
        }
        try {
            out.write(b, off, len);
            if (autoFlush) out.flush();
        } catch (IOException e) {
            trouble = true;
        }
    }

    public void flush() {
        if (fd >= 0) return;
        try {
            out.flush();
        } catch (IOException e) {
            trouble = true;
        }
    }

    public void close() {
        if (fd >= 0) return;
        try {
            out.close();
        } catch (IOException e) {
            trouble = true;
        }
    }

    public boolean checkError() {
        flush();
        return trouble;
    }

    protected void setError() { trouble = true; }

    protected void clearError() { trouble = false; }

    public void print(String s) {
        if (s == null) s = "null";
        if (fd >= 0) {
            write0(fd, s);
            return;
        }
        byte[] bytes = encodeUtf8(s);
        try {
            out.write(bytes, 0, bytes.length);
            if (autoFlush && s.indexOf('\n') >= 0) out.flush();
        } catch (IOException e) {
            trouble = true;
        }
    }
    public void print(Object o) { print(String.valueOf(o)); }
    public void print(int i) { print(String.valueOf(i)); }
    public void print(long l) { print(String.valueOf(l)); }
    public void print(char c) { print(String.valueOf(c)); }
    public void print(boolean b) { print(String.valueOf(b)); }
    public void print(float f) { print(String.valueOf(f)); }
    public void print(double d) { print(String.valueOf(d)); }
    public void print(char[] s) { print(new String(s)); }
    public void println() { print("\n"); }
    public void println(String s) { print((s == null ? "null" : s) + "\n"); }
    public void println(Object o) { println(String.valueOf(o)); }
    public void println(int i) { println(String.valueOf(i)); }
    public void println(long l) { println(String.valueOf(l)); }
    public void println(char c) { println(String.valueOf(c)); }
    public void println(boolean b) { println(String.valueOf(b)); }
    public void println(float f) { println(String.valueOf(f)); }
    public void println(double d) { println(String.valueOf(d)); }
    public void println(char[] s) { println(new String(s)); }
    public PrintStream printf(String format, Object... args) { return format(format, args); }
    public PrintStream format(String format, Object... args) {
        print(new java.util.Formatter().format(format, args).toString());
        return this;
    }
    public PrintStream append(CharSequence s) { print(String.valueOf(s)); return this; }
    public PrintStream append(CharSequence s, int start, int end) {
        print(String.valueOf(s == null ? "null" : s).substring(start, end));
        return this;
    }
    public PrintStream append(char c) { print(c); return this; }

    // UTF-8 of the characters (a surrogate pair as one code point).
    static byte[] encodeUtf8(String s) {
        int n = s.length(), size = 0;
        for (int i = 0; i < n; i++) {
            char c = s.charAt(i);
            if (c < 0x80) size += 1;
            else if (c < 0x800) size += 2;
            else if (pairAt(s, i)) { size += 4; i++; }
            else size += 3;
        }
        byte[] b = new byte[size];
        int k = 0;
        for (int i = 0; i < n; i++) {
            int c = s.charAt(i);
            if (c < 0x80) {
                b[k++] = (byte) c;
            } else if (c < 0x800) {
                b[k++] = (byte) (0xC0 | c >> 6);
                b[k++] = (byte) (0x80 | (c & 0x3F));
            } else if (pairAt(s, i)) {
                int cp = 0x10000 + ((c - 0xD800) << 10) + (s.charAt(++i) - 0xDC00);
                b[k++] = (byte) (0xF0 | cp >> 18);
                b[k++] = (byte) (0x80 | (cp >> 12 & 0x3F));
                b[k++] = (byte) (0x80 | (cp >> 6 & 0x3F));
                b[k++] = (byte) (0x80 | (cp & 0x3F));
            } else {
                b[k++] = (byte) (0xE0 | c >> 12);
                b[k++] = (byte) (0x80 | (c >> 6 & 0x3F));
                b[k++] = (byte) (0x80 | (c & 0x3F));
            }
        }
        return b;
    }

    // Whether a surrogate pair starts at i.
    private static boolean pairAt(String s, int i) {
        char c = s.charAt(i);
        if (c < 0xD800 || c > 0xDBFF || i + 1 >= s.length()) return false;
        char d = s.charAt(i + 1);
        return d >= 0xDC00 && d <= 0xDFFF;
    }

    // Characters of UTF-8 bytes; a malformed byte becomes U+FFFD.
    static String decodeUtf8(byte[] b, int off, int len) {
        StringBuilder sb = new StringBuilder(len);
        int end = off + len;
        for (int i = off; i < end;) {
            int c = b[i] & 0xFF;
            int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
            int cp = more <= 0 ? c : c & (0x3F >> more);
            boolean ok = more >= 0 && i + more < end;
            for (int k = 1; ok && k <= more; k++) {
                if ((b[i + k] & 0xC0) != 0x80) ok = false;
                else cp = cp << 6 | (b[i + k] & 0x3F);
            }
            if (!ok) {
                sb.append('\uFFFD');
                i++;
                continue;
            }
            if (cp >= 0x10000) {
                cp -= 0x10000;
                sb.append((char) (0xD800 + (cp >> 10))).append((char) (0xDC00 + (cp & 0x3FF)));
            } else {
                sb.append((char) cp);
            }
            i += more + 1;
        }
        return sb.toString();
    }
}
