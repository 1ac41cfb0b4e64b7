// Loops of methods entered once or a few times that run long enough to
// move into compiled code in the middle (10,000 backward jumps), methods
// called often enough to be compiled while a loop that calls them runs
// (5,000 calls), and loops whose counters the loop optimiser may compute
// after the loop instead of in it; arguments a method gives new values
// before its loop.
public class Counters {
    // A counter that only counts the rounds of a loop bounded by an array's
    // length, read in the loop's test.
    static int stored(Object[] into, Object[] from) {
        int n = 0;
        for (int i = 0; i < from.length; i++) {
            into[i % into.length] = from[i];
            n++;
        }
        return n;
    }

    static int filled(int[] a, int start) {
        int n = start;
        for (int i = 0; i < a.length; i++) {
            a[i] = i * 3;
            n++;
        }
        return n;
    }

    // A loop right after another one that left its index in a register.
    static long twoLoops(int[] a, int limit) {
        int i = 0;
        while (i < a.length && a[i] < limit) i++;
        int j = a.length - 1;
        long sum = 0;
        while (j > i) {
            sum += a[j] ^ j;
            j--;
        }
        return sum * 7 + i;
    }

    static int square(int x) { return x * x; }

    // A loop whose callee is compiled in its 5001st call, the loop itself
    // moving into compiled code later.
    static long calls(int n) {
        long s = 0;
        for (int k = 0; k < n; k++) s += square(k % 1000) - k;
        return s;
    }

    // Nested loops: the inner one's jumps count for the move.
    static long nested(int rows) {
        long cells = 0;
        for (int r = 0; r < rows; r++)
            for (int c = 0; c <= r; c++) cells += (r * 31) ^ c;
        return cells;
    }

    // Arguments given new values before a long loop: the loop's values of
    // them are the interpreter's, not what the caller passed.
    static int fresh(int[] a, int n) {
        a = new int[n];
        for (int k = 0; k < n; k++) a[k] = k + 1;
        return a[n - 1];
    }

    static String longer(String s, int n) {
        s = s + "!";
        int len = 0;
        for (int k = 0; k < n; k++) len += s.length() + (k & 1);
        return s + " " + len;
    }

    public static void main(String[] args) {
        int n = Integer.parseInt(args[0]);
        Object[] from = new Object[n];
        for (int i = 0; i < from.length; i++) from[i] = "x" + (i % 10);
        System.out.println("stored " + stored(new Object[7], from));
        int[] a = new int[n];
        System.out.println("filled " + filled(a, 5) + " " + a[n - 1]);
        System.out.println("two loops " + twoLoops(a, 3 * (n / 2)));
        System.out.println("calls " + calls(n));
        System.out.println("nested " + nested(200));
        System.out.println("fresh " + fresh(null, n) + " " + longer("x", n));
        int total = 0;
        for (int i = 0; i < n; i++) total += a[i] & 7;
        System.out.println("total " + total);
    }
}
