package java.lang;

public final class System {
    private System() {}
    public static final java.io.InputStream in = new java.io.FileInputStream(java.io.FileDescriptor.in);
    public static final java.io.PrintStream out = new java.io.PrintStream(1);
    public static final java.io.PrintStream err = new java.io.PrintStream(2);
    public static native void arraycopy(Object src, int srcPos, Object dest, int destPos, int length);
    public static native long currentTimeMillis();
    public static native long nanoTime();
    public static native int identityHashCode(Object o);
    public static native void exit(int status);
    public static String lineSeparator() { return "\n"; }
    // The properties a program asks of the platform; null for any other.
    public static String getProperty(String key) {
        if (key == null) throw new NullPointerException("key can't be null");
        if (key.isEmpty()) throw new IllegalArgumentException("key can't be empty");
        if (key.equals("line.separator")) return "\n";
        if (key.equals("file.separator")) return "/";
        if (key.equals("path.separator")) return ":";
        if (key.equals("os.name")) return "Linux";
        if (key.equals("java.version") || key.equals("java.specification.version")) return "1.8";
        if (key.equals("user.dir")) return workingDirectory();
        if (key.equals("user.home")) return getenv("HOME");
        return null;
    }
    public static String getProperty(String key, String defaultValue) {
        String v = getProperty(key);
        return v != null ? v : defaultValue;
    }
    // The process's environment variable, null when it is not set.
    public static native String getenv(String name);
    private static native String workingDirectory();
}
