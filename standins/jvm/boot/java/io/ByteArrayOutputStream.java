package java.io;

// Bytes collected in a growing array.
public class ByteArrayOutputStream extends OutputStream {
    protected byte[] buf;
    protected int count;

    public ByteArrayOutputStream() { this(32); }

    public ByteArrayOutputStream(int size) {
        if (size < 0) throw new IllegalArgumentException("Negative initial size: " + size);
        buf = new byte[size];
    }

    private void room(int more) {
        if (count + more <= buf.length) return;
        int size = Math.max(buf.length * 2, count + more);
        byte[] bigger = new byte[size];
        System.arraycopy(buf, 0, bigger, 0, count);
        buf = bigger;
    }

    public synchronized void write(int b) {
        room(1);
        buf[count++] = (byte) b;
    }

    public synchronized void write(byte[] b, int off, int len) {
        checkRange(b, off, len);
        room(len);
        System.arraycopy(b, off, buf, count, len);
        count += len;
    }

    public synchronized void writeTo(OutputStream out) throws IOException { out.write(buf, 0, count); }

    public synchronized void reset() { count = 0; }

    public synchronized byte[] toByteArray() {
        byte[] copy = new byte[count];
        System.arraycopy(buf, 0, copy, 0, count);
        return copy;
    }

    public synchronized int size() { return count; }

    // The bytes decoded as UTF-8, the machine's only character set.
    public synchronized String toString() { return PrintStream.decodeUtf8(buf, 0, count); }

    public void close() {}
}
