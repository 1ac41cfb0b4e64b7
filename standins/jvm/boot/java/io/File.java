package java.io;

// A path name; what reading a file needs and what stat says of it.
public class File {
    private final String path;
    public File(String path) {
        if (path == null) throw new NullPointerException();
        this.path = path;
    }
    public File(String parent, String child) { this(parent == null ? child : parent + "/" + child); }
    public String getPath() { return path; }
    // What stat says of the path: -1 when it does not exist, else its size
    // with bit 62 set for a folder.
    private static native long stat0(String path);
    public boolean exists() { return stat0(path) >= 0; }
    public boolean isDirectory() { long s = stat0(path); return s >= 0 && (s & (1L << 62)) != 0; }
    public boolean isFile() { long s = stat0(path); return s >= 0 && (s & (1L << 62)) == 0; }
    public long length() { long s = stat0(path); return s < 0 ? 0 : s & ~(1L << 62); }
    public String getName() { return path.substring(path.lastIndexOf('/') + 1); }
    public String toString() { return path; }
    public boolean equals(Object o) { return o instanceof File && ((File) o).path.equals(path); }
    public int hashCode() { return path.hashCode() ^ 1234321; }
}
