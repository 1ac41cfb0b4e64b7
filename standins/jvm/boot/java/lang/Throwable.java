package java.lang;

public class Throwable implements java.io.Serializable {
    private String detailMessage;
    private Throwable cause = this;  // this: not set yet
    // The frames as the machine recorded them ("class\tmethod\tfile\tline"),
    // turned into elements when first asked for.
    private transient String[] backtrace;
    private StackTraceElement[] stackTrace;
    private java.util.ArrayList<Throwable> suppressed;

    public Throwable() { fillInStackTrace(); }
    public Throwable(String message) { fillInStackTrace(); detailMessage = message; }
    public Throwable(String message, Throwable cause) { fillInStackTrace(); detailMessage = message; this.cause = cause; }
    public Throwable(Throwable cause) {
        fillInStackTrace();
        detailMessage = cause == null ? null : cause.toString();
        this.cause = cause;
    }
    public String getMessage() { return detailMessage; }
    public String getLocalizedMessage() { return getMessage(); }
    public synchronized Throwable getCause() { return cause == this ? null : cause; }
    public synchronized Throwable initCause(Throwable c) {
        if (cause != this) throw new IllegalStateException("Can't overwrite cause with " + String.valueOf(c), this);
        if (c == this) throw new IllegalArgumentException("Self-causation not permitted", this);
        cause = c;
        return this;
    }
    public synchronized Throwable fillInStackTrace() {
        backtrace = captureBacktrace();
        stackTrace = null;
        return this;
    }
    private static native String[] captureBacktrace();

    public StackTraceElement[] getStackTrace() { return ourStackTrace().clone(); }
    public void setStackTrace(StackTraceElement[] trace) { stackTrace = trace.clone(); backtrace = null; }
    private synchronized StackTraceElement[] ourStackTrace() {
        if (stackTrace == null) {
            String[] frames = backtrace == null ? new String[0] : backtrace;
            stackTrace = new StackTraceElement[frames.length];
            for (int i = 0; i < frames.length; i++) {
                String f = frames[i];
                int a = f.indexOf('\t'), b = f.indexOf('\t', a + 1), c = f.indexOf('\t', b + 1);
                String file = f.substring(b + 1, c);
                stackTrace[i] = new StackTraceElement(f.substring(0, a), f.substring(a + 1, b),
                                                      file.isEmpty() ? null : file, Integer.parseInt(f.substring(c + 1)));
            }
        }
        return stackTrace;
    }
    public final synchronized void addSuppressed(Throwable t) {
        if (t == this) throw new IllegalArgumentException("Self-suppression not permitted", t);
        if (t == null) throw new NullPointerException("Cannot suppress a null exception.");
        if (suppressed == null) suppressed = new java.util.ArrayList<Throwable>();
        suppressed.add(t);
    }
    public final synchronized Throwable[] getSuppressed() {
        if (suppressed == null) return new Throwable[0];
        return suppressed.toArray(new Throwable[suppressed.size()]);
    }
    public String toString() {
        String message = getLocalizedMessage();
        String name = getClass().getName();
        return message != null ? name + ": " + message : name;
    }
    public void printStackTrace() { printStackTrace(System.err); }
    public void printStackTrace(java.io.PrintStream s) {
        StringBuilder out = new StringBuilder();
        out.append(this).append('\n');
        StackTraceElement[] trace = ourStackTrace();
        for (StackTraceElement e : trace) out.append("\tat ").append(e).append('\n');
        for (Throwable t : getSuppressed()) t.enclosed(out, trace, "Suppressed: ", "\t");
        Throwable c = getCause();
        if (c != null) c.enclosed(out, trace, "Caused by: ", "");
        s.print(out.toString());
    }
    // A cause or suppressed exception: the frames it shares with the
    // enclosing trace are counted, not repeated.
    private void enclosed(StringBuilder out, StackTraceElement[] enclosing, String caption, String prefix) {
        StackTraceElement[] trace = ourStackTrace();
        int m = trace.length - 1, n = enclosing.length - 1;
        while (m >= 0 && n >= 0 && trace[m].toString().equals(enclosing[n].toString())) { m--; n--; }
        int common = trace.length - 1 - m;
        out.append(prefix).append(caption).append(this).append('\n');
        for (int i = 0; i <= m; i++) out.append(prefix).append("\tat ").append(trace[i]).append('\n');
        if (common != 0) out.append(prefix).append("\t... ").append(common).append(" more\n");
        for (Throwable t : getSuppressed()) t.enclosed(out, trace, "Suppressed: ", prefix + "\t");
        Throwable c = getCause();
        if (c != null) c.enclosed(out, trace, "Caused by: ", prefix);
    }
}
