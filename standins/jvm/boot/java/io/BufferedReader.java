package java.io;

public class BufferedReader extends Reader {
    private Reader in;
    private final char[] buffer;
    private int pos, end;
    private boolean skipLineFeed;  // a '\r' ended the last line

    public BufferedReader(Reader in) { this(in, 8192); }
    public BufferedReader(Reader in, int size) {
        if (size <= 0) throw new IllegalArgumentException("Buffer size <= 0");
        this.in = in;
        buffer = new char[size];
    }
    private void checkOpen() throws IOException { if (in == null) throw new IOException("Stream closed"); }
    private boolean fill() throws IOException {
        int n = in.read(buffer, 0, buffer.length);
        if (n <= 0) return false;
        pos = 0;
        end = n;
        return true;
    }
    public int read() throws IOException {
        checkOpen();
        for (;;) {
            if (pos == end && !fill()) return -1;
            char c = buffer[pos++];
            if (skipLineFeed) {
                skipLineFeed = false;
                if (c == '\n') continue;
            }
            return c;
        }
    }
    public int read(char[] cbuf, int off, int len) throws IOException {
        if (off < 0 || len < 0 || len > cbuf.length - off) throw new IndexOutOfBoundsException();
        int n = 0;
        while (n < len) {
            if (pos == end && n > 0) break;
            int c = read();
            if (c < 0) break;
            cbuf[off + n++] = (char) c;
        }
        return n == 0 && len > 0 ? -1 : n;
    }
    // A line without its end ("\n", "\r" or "\r\n"); null at the end of the stream.
    public String readLine() throws IOException {
        checkOpen();
        StringBuilder line = null;
        for (;;) {
            if (pos == end && !fill()) return line == null ? null : line.toString();
            if (skipLineFeed) {
                skipLineFeed = false;
                if (buffer[pos] == '\n') { pos++; continue; }
            }
            int start = pos;
            while (pos < end && buffer[pos] != '\n' && buffer[pos] != '\r') pos++;
            if (line == null) line = new StringBuilder(pos - start + 16);
            line.append(buffer, start, pos - start);
            if (pos < end) {
                skipLineFeed = buffer[pos] == '\r';
                pos++;
                return line.toString();
            }
        }
    }
    public boolean ready() throws IOException { checkOpen(); return pos < end; }
    public void close() throws IOException {
        if (in != null) in.close();
        in = null;
    }
}
