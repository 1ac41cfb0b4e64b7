package java.io;

// A path name; only what reading a file needs.
public class File {
    private final String path;
    public File(String path) {
        if (path == null) throw new NullPointerException();
        this.path = path;
    }
    public File(String parent, String child) { this(parent == null ? child : parent + "/" + child); }
    public String getPath() { return path; }
    public String getName() { return path.substring(path.lastIndexOf('/') + 1); }
    public String toString() { return path; }
    public boolean equals(Object o) { return o instanceof File && ((File) o).path.equals(path); }
    public int hashCode() { return path.hashCode() ^ 1234321; }
}
