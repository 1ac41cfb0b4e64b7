// Stack traces taken below calls that the compiler may expand: a thrower
// two static calls down, a thrower reached through a virtual call in a
// loop, a self call whose result is combined (one level may run in a copy
// of the body), a self call followed by its return (it may become a jump),
// and the depth of a stack a constructor sees. Each trace is printed as the
// method names and line numbers of its frames.
public class Traceback {
    private final int base;

    Traceback(int base) {
        this.base = base;
    }

    static int check(int v) {
        if (v < 0) throw new IllegalArgumentException("negative " + v);
        return v;
    }

    static int mid(int v) {
        return check(v - 10) + 1;
    }

    static int sum(int a, int b) {
        return mid(a + b);
    }

    static int deep(int n) {
        if (n <= 0) throw new IllegalStateException("bottom");
        return deep(n - 1) * 2 + 1;
    }

    static void fail(int n) {
        if (n == 0) throw new IllegalStateException("tail bottom");
        fail(n - 1);
    }

    static int depth(int n) {
        if (n == 0) return new Throwable().getStackTrace().length;
        return depth(n - 1) + 0;
    }

    int scaled(int v) {
        return check(v - base) * 2;
    }

    int loop(int n) {
        int s = 0;
        for (int i = 0; i < n; ++i) s += scaled(i);
        return s;
    }

    static void show(Throwable t) {
        StringBuilder sb = new StringBuilder();
        for (StackTraceElement e : t.getStackTrace()) sb.append(' ').append(e.getMethodName()).append(':').append(e.getLineNumber());
        System.out.println(t.getMessage() + " |" + sb);
    }

    public static void main(String[] args) {
        Traceback t = new Traceback(3);
        // Three rounds: in mixed mode the later ones run compiled code.
        for (int round = 0; round < 3; ++round) {
            try {
                System.out.println("sum " + sum(20, round));
                sum(1, 2);
            } catch (RuntimeException e) {
                show(e);
            }
            try {
                System.out.println("loop " + t.loop(2));
                t.loop(5);
            } catch (RuntimeException e) {
                show(e);
            }
            try {
                deep(3);
            } catch (RuntimeException e) {
                show(e);
            }
            try {
                fail(3);
            } catch (RuntimeException e) {
                show(e);
            }
            System.out.println("frames " + depth(5));
        }
    }
}
