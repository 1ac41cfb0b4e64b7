package java.lang;

public class Throwable implements java.io.Serializable {
    private String detailMessage;
    private Throwable cause;
    public Throwable() {}
    public Throwable(String message) { detailMessage = message; }
    public Throwable(String message, Throwable cause) { detailMessage = message; this.cause = cause; }
    public Throwable(Throwable cause) { detailMessage = cause == null ? null : cause.toString(); this.cause = cause; }
    public String getMessage() { return detailMessage; }
    public String getLocalizedMessage() { return getMessage(); }
    public Throwable getCause() { return cause; }
    public Throwable initCause(Throwable c) { cause = c; return this; }
    public Throwable fillInStackTrace() { return this; }
    public String toString() {
        String message = getLocalizedMessage();
        String name = getClass().getName();
        return message != null ? name + ": " + message : name;
    }
    public void printStackTrace() { System.err.println(this); }
}
