// Recursive methods whose deepest invocation runs a loop long enough to
// move into compiled code while the interpreted invocations of the same
// method that called it are live; each of those moves too when it takes
// the same backward jump again. Exceptions are thrown through moved and
// interpreted invocations, caught by them, and their stack traces printed;
// at the end one leaves main, which moved into compiled code itself.
public class Descent {
    static int thrown;

    // Locals of every kind live across the loop that moves.
    static long walk(int depth, int n) {
        long s = depth;
        double w = 0.5;
        int odd = 0;
        String tag = "d" + depth;
        for (int k = 0; k < n; k++) {
            s += k ^ depth;
            w += (k & 3) * 0.25;
            if ((k & 1) != 0) odd++;
            if (k == 100 && depth < 30) s += walk(depth + 1, n);
        }
        return s * 31 + odd + (long) w + tag.length();
    }

    // Each level catches what the levels below it throw; some levels throw
    // after their loop.
    static int fall(int depth, int n) {
        int t = 0;
        for (int k = 0; k < n; k++) {
            t += k % 7;
            if (k == 50 && depth < 20) {
                try {
                    t += fall(depth + 1, n);
                } catch (IllegalStateException e) {
                    thrown++;
                    t -= e.getMessage().length();
                }
            }
        }
        if (depth == 20 || depth % 5 == 3) throw new IllegalStateException("at depth " + depth + " " + t);
        return t;
    }

    // A loop inside a try range throws from its last round; the frames of
    // the trace are the moved invocation's callers.
    static int trace(int depth, int n) {
        if (depth > 0) return trace(depth - 1, n) + 1;
        int sum = 0;
        try {
            for (int k = 0; k < n; k++) {
                sum += k & 15;
                if (k == n - 1) throw new ArithmeticException("last round " + sum);
            }
        } catch (ArithmeticException e) {
            StackTraceElement[] frames = e.getStackTrace();
            System.out.println("caught " + e.getMessage() + " in " + frames.length + " frames");
            for (StackTraceElement f : frames) System.out.println("  at " + f.getMethodName() + ":" + f.getLineNumber());
        }
        return sum;
    }

    static int below(int depth, int n) {
        int s = 0;
        for (int k = 0; k < n; k++) s += k % 3;
        if (depth == 0) throw new UnsupportedOperationException("nothing below " + s);
        return below(depth - 1, n) + s;
    }

    public static void main(String[] args) {
        int n = Integer.parseInt(args[0]);
        // main itself moves into compiled code here: the methods below are
        // called from its compiled frame through the interpreter's gate.
        long warm = 0;
        for (int i = 0; i < 2 * n; i++) warm += i % 5;
        System.out.println("warm " + warm);
        System.out.println("walk " + walk(0, n));
        try {
            System.out.println("fall " + fall(0, n));
        } catch (IllegalStateException e) {
            System.out.println("fell " + e.getMessage());
        }
        System.out.println("thrown " + thrown);
        System.out.println("trace " + trace(3, n));
        System.out.println("below " + below(4, n));
    }
}
