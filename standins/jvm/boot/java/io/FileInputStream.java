package java.io;

// Bytes of a file, or of the machine's standard input (descriptor 0).
public class FileInputStream extends InputStream {
    private int fd;
    private final byte[] one = new byte[1];

    public FileInputStream(String name) throws FileNotFoundException {
        if (name == null) throw new NullPointerException();
        fd = open0(name);
    }
    public FileInputStream(File file) throws FileNotFoundException { this(file.getPath()); }
    public FileInputStream(FileDescriptor descriptor) { fd = descriptor.fd; }

    private static native int open0(String name) throws FileNotFoundException;
    private static native int read0(int fd, byte[] b, int off, int len) throws IOException;
    private static native void close0(int fd);

    private void checkOpen() throws IOException { if (fd < 0) throw new IOException("Stream Closed"); }
    public int read() throws IOException {
        checkOpen();
        return read0(fd, one, 0, 1) <= 0 ? -1 : one[0] & 0xff;
    }
    public int read(byte[] b, int off, int len) throws IOException {
        if (off < 0 || len < 0 || len > b.length - off) throw new IndexOutOfBoundsException();
        checkOpen();
        if (len == 0) return 0;
        return read0(fd, b, off, len);
    }
    public void close() throws IOException {
        if (fd > 2) close0(fd);
        fd = -1;
    }
}
