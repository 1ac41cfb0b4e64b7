package java.io;

// Characters of a byte stream in UTF-8; a malformed byte reads as U+FFFD.
public class InputStreamReader extends Reader {
    private final InputStream in;
    private final byte[] bytes = new byte[8192];
    private int pos, end;
    private int pendingLow = -1;  // the second half of a character beyond U+FFFF

    public InputStreamReader(InputStream in) {
        if (in == null) throw new NullPointerException();
        this.in = in;
    }
    private int nextByte() throws IOException {
        if (pos == end) {
            end = in.read(bytes, 0, bytes.length);
            pos = 0;
            if (end <= 0) { end = 0; return -1; }
        }
        return bytes[pos++] & 0xff;
    }
    private int peekByte() throws IOException {
        int b = nextByte();
        if (b >= 0) pos--;
        return b;
    }
    private int decode() throws IOException {
        if (pendingLow >= 0) { int c = pendingLow; pendingLow = -1; return c; }
        int b = nextByte();
        if (b < 0x80) return b;
        int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || b >= 0xF8) return 0xFFFD;
        int c = b & (0x3F >> extra);
        for (int k = 0; k < extra; k++) {
            int next = peekByte();
            if (next < 0 || (next & 0xC0) != 0x80) return 0xFFFD;
            nextByte();
            c = (c << 6) | (next & 0x3F);
        }
        if (c > 0xFFFF) {
            c -= 0x10000;
            pendingLow = 0xDC00 | (c & 0x3FF);
            return 0xD800 | (c >> 10);
        }
        return c;
    }
    public int read(char[] cbuf, int off, int len) throws IOException {
        if (off < 0 || len < 0 || len > cbuf.length - off) throw new IndexOutOfBoundsException();
        int n = 0;
        while (n < len) {
            int c = decode();
            if (c < 0) break;
            cbuf[off + n++] = (char) c;
            if (pos == end && pendingLow < 0) break;  // no more without waiting
        }
        return n == 0 && len > 0 ? -1 : n;
    }
    public void close() throws IOException { in.close(); }
}
