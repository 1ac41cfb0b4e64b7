// Stack traces as the program sees them, on the error stream: the length of
// a 52-frame stack (three times, so that in mixed mode the later walks meet
// compiled frames), the messages of failed casts, the method and line of the
// newest frame of a StackOverflowError, and an uncaught exception 51 frames deep.
public class Traces {
    static int depth(int n) {
        if (n == 0) return new Throwable().getStackTrace().length;
        return depth(n - 1) + 0;
    }

    static void fail(int n) {
        if (n == 0) throw new IllegalStateException("at the bottom");
        fail(n - 1);
    }

    static int down(int n) {
        return down(n + 1) + 1;
    }

    public static void main(String[] args) {
        for (int round = 0; round < 3; ++round) System.err.println("frames " + depth(50));
        Object[] things = {Integer.valueOf(3), new int[2], new StringBuilder()};
        String[] names = {"java.lang.Integer", "[I", "java.lang.StringBuilder"};
        for (int i = 0; i < things.length; ++i) {
            try {
                String s = (String) things[i];
                System.err.println("cast " + s);
            } catch (ClassCastException e) {
                System.err.println("cast " + e.getMessage().startsWith(names[i] + " cannot be cast to java.lang.String"));
            }
        }
        try {
            down(0);
        } catch (StackOverflowError e) {
            StackTraceElement[] trace = e.getStackTrace();
            System.err.println("overflow " + (trace.length > 0 ? trace[0].getMethodName() + " " + (trace[0].getLineNumber() > 0) : "without frames")
                               + " " + (e.getCause() == null));
        }
        fail(49);
    }
}
