package java.io;

// Writes to the virtual machine's standard output (fd 1) or error stream (fd 2).
public class PrintStream {
    private final int fd;
    public PrintStream(int fd) { this.fd = fd; }
    private static native void write0(int fd, String s);
    public void print(String s) { write0(fd, s == null ? "null" : s); }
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
    public PrintStream append(char c) { print(c); return this; }
    public void flush() {}
}
