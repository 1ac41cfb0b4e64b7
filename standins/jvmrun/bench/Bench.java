// The benchmark's kernels: each static kernel(int scale) runs its work and
// answers a checksum, so that the interpreted and compiled runs can be
// compared. The hot loops sit in methods of their own.
public class Bench {
    // ---------------------------------------------------------------- int arrays
    static int sumArray(int[] a) {
        int s = 0;
        for (int i = 0; i < a.length; i++) s += a[i];
        return s;
    }
    static void scaleArray(int[] a, int k) {
        for (int i = 0; i < a.length; i++) a[i] = a[i] * k + i;
    }
    static int intArrays(int scale) {
        int[] a = new int[1000];
        for (int i = 0; i < a.length; i++) a[i] = i;
        int check = 0;
        for (int r = 0; r < 20 * scale; r++) {
            scaleArray(a, 3);
            check ^= sumArray(a);
        }
        return check;
    }

    // ---------------------------------------------------------------- recursion
    static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
    static int fibonacci(int scale) {
        int s = 0;
        for (int r = 0; r < scale; r++) s += fib(20);
        return s;
    }

    // ---------------------------------------------------------------- sieve
    static int sieve(boolean[] composite) {
        int n = composite.length, count = 0;
        for (int i = 2; i < n; i++) {
            if (composite[i]) continue;
            count++;
            for (int j = i + i; j < n; j += i) composite[j] = true;
        }
        return count;
    }
    static int primes(int scale) {
        int total = 0;
        for (int r = 0; r < scale; r++) total += sieve(new boolean[20000]);
        return total;
    }

    // ---------------------------------------------------------------- integer loops
    // Every start below 113383 keeps its chain within int (that start's
    // chain is the first to pass 2^31 - 1), so the starts run round the
    // first 100,000 as often as the count asks.
    static final int COLLATZ_STARTS = 100000;
    static int collatzSteps(int count) {
        int longest = 0;
        for (int i = 0; i < count; i++) {
            int start = 1 + i % COLLATZ_STARTS;
            int n = start, steps = 0;
            while (n != 1) {
                n = (n & 1) == 0 ? n >> 1 : 3 * n + 1;
                steps++;
            }
            if (steps > longest) longest = steps;
        }
        return longest;
    }
    static int collatz(int scale) { return collatzSteps(3000 * scale); }

    // ---------------------------------------------------------------- floating point
    static void multiply(double[] a, double[] b, double[] c, int n) {
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) {
                double s = 0;
                for (int k = 0; k < n; k++) s += a[i * n + k] * b[k * n + j];
                c[i * n + j] = s;
            }
    }
    static int matrix(int scale) {
        int n = 24;
        double[] a = new double[n * n], b = new double[n * n], c = new double[n * n];
        for (int i = 0; i < n * n; i++) { a[i] = (i % 7) * 0.5; b[i] = (i % 5) - 1.25; }
        double trace = 0;
        for (int r = 0; r < scale; r++) {
            multiply(a, b, c, n);
            for (int i = 0; i < n; i++) trace += c[i * n + i];
        }
        return (int) trace;
    }
    static double harmonic(int n) {
        double s = 0;
        for (int i = 1; i <= n; i++) s += 1.0 / i;
        return s;
    }
    static int series(int scale) { return (int) (harmonic(20000 * scale) * 1000); }

    // ---------------------------------------------------------------- small calls
    // One loop of small static calls, twice: the driver compiles callLoop
    // with inlining and callLoopKept without, to show what inlining saves.
    // The drivers call them inside a handler's range, where calls stay
    // calls: each loop is compiled on its own.
    static int addScaled(int a, int b) { return a + b * 3; }
    static int clampTo(int v, int hi) { return v > hi ? hi : v; }
    static int callLoop(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) s = clampTo(addScaled(s, i) & 0xFFFF, 60000);
        return s;
    }
    static int callLoopKept(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) s = clampTo(addScaled(s, i) & 0xFFFF, 60000);
        return s;
    }
    static int calls(int scale) {
        int r = 0;
        try {
            for (int k = 0; k < 200 * scale; k++) r += callLoop(1000);
        } catch (RuntimeException e) {
            r = -1;
        }
        return r;
    }
    static int callsKept(int scale) {
        int r = 0;
        try {
            for (int k = 0; k < 200 * scale; k++) r += callLoopKept(1000);
        } catch (RuntimeException e) {
            r = -1;
        }
        return r;
    }

    // ---------------------------------------------------------------- call chains
    // One loop whose callee calls further small methods, three deep, twice:
    // chainLoop compiled with inlining (the callees' calls expanded too) and
    // chainLoopKept without.
    static int fold(int v) {
        int w = v * 7 + 3;
        w ^= w >>> 5;
        return w & 0x7FFF;
    }
    static int mixStep(int s, int i) {
        int t = fold(s + i);
        return t + fold(t ^ i);
    }
    static int chainStep(int s, int i) {
        int u = mixStep(s, i) - i;
        return u < 0 ? -u : u;
    }
    static int chainLoop(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) s = chainStep(s, i) & 0xFFFF;
        return s;
    }
    static int chainLoopKept(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) s = chainStep(s, i) & 0xFFFF;
        return s;
    }
    static int chains(int scale) {
        int r = 0;
        try {
            for (int k = 0; k < 100 * scale; k++) r += chainLoop(1000);
        } catch (RuntimeException e) {
            r = -1;
        }
        return r;
    }
    static int chainsKept(int scale) {
        int r = 0;
        try {
            for (int k = 0; k < 100 * scale; k++) r += chainLoopKept(1000);
        } catch (RuntimeException e) {
            r = -1;
        }
        return r;
    }

    // ---------------------------------------------------------------- synchronized callees
    // One loop of calls of a small synchronized method: lockLoop compiled
    // with the callee inlined inside its monitor, lockLoopKept with the
    // call kept.
    private static int lockedTally;
    static synchronized int lockedStep(int s, int i) {
        lockedTally += i & 3;
        return (s * 31 + i) & 0xFFFF;
    }
    static int lockLoop(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) s = lockedStep(s, i);
        return s + lockedTally;
    }
    static int lockLoopKept(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) s = lockedStep(s, i);
        return s + lockedTally;
    }
    static int locks(int scale) {
        int r = 0;
        try {
            lockedTally = 0;
            for (int k = 0; k < 100 * scale; k++) r += lockLoop(1000) & 0xFFFF;
        } catch (RuntimeException e) {
            r = -1;
        }
        return r;
    }
    static int locksKept(int scale) {
        int r = 0;
        try {
            lockedTally = 0;
            for (int k = 0; k < 100 * scale; k++) r += lockLoopKept(1000) & 0xFFFF;
        } catch (RuntimeException e) {
            r = -1;
        }
        return r;
    }

    // ---------------------------------------------------------------- ranges
    // One loop over a table whose counters' ranges decide a test, a cast and
    // the bounds checks, twice: the driver compiles rangeLoop with the
    // bytecode-level dataflow analyses (type flow among them) and
    // rangeLoopPlain without.
    static int rangeLoop(int[] t, int n) {
        int s = t[255];
        for (int r = 0; r < n; r++) {
            for (int i = 0; i < 256; i++) {
                if (i < 0) s -= 7;
                s += t[i] + (byte) (i & 63);
            }
        }
        return s;
    }
    static int rangeLoopPlain(int[] t, int n) {
        int s = t[255];
        for (int r = 0; r < n; r++) {
            for (int i = 0; i < 256; i++) {
                if (i < 0) s -= 7;
                s += t[i] + (byte) (i & 63);
            }
        }
        return s;
    }
    static int[] table() {
        int[] t = new int[256];
        for (int i = 0; i < t.length; i++) t[i] = i * 7;
        return t;
    }
    static int ranges(int scale) {
        int[] t = table();
        int r = 0;
        for (int k = 0; k < 100 * scale; k++) r += rangeLoop(t, 20);
        return r;
    }
    static int rangesPlain(int scale) {
        int[] t = table();
        int r = 0;
        for (int k = 0; k < 100 * scale; k++) r += rangeLoopPlain(t, 20);
        return r;
    }

    // ---------------------------------------------------------------- versions
    // One counted loop over two arrays up to a bound it is given, twice: the
    // driver compiles versionLoop with loop versioning (tests before the loop,
    // then a copy without the array checks) and versionLoopPlain without.
    static int versionLoop(int[] from, int[] to, int n) {
        int s = 0;
        for (int i = 0; i < n; i++) {
            to[i] = from[i] * 3 + 1;
            s += to[i];
        }
        return s;
    }
    static int versionLoopPlain(int[] from, int[] to, int n) {
        int s = 0;
        for (int i = 0; i < n; i++) {
            to[i] = from[i] * 3 + 1;
            s += to[i];
        }
        return s;
    }
    static int versions(int scale) {
        int[] from = table();
        int[] to = new int[from.length];
        int r = 0;
        for (int k = 0; k < 100 * scale; k++) r += versionLoop(from, to, 256);
        return r;
    }
    static int versionsPlain(int scale) {
        int[] from = table();
        int[] to = new int[from.length];
        int r = 0;
        for (int k = 0; k < 100 * scale; k++) r += versionLoopPlain(from, to, 256);
        return r;
    }

    // One loop of array copies between arguments (ints and bytes, with the
    // ranges apart and shifted within one array), twice: the driver
    // compiles copyLoop with arraycopy calls turned into copies in line and
    // copyLoopKept with the calls kept.
    static int copyLoop(int[] a, int[] b, byte[] c, byte[] d, int n) {
        int s = 0;
        for (int r = 0; r < n; r++) {
            System.arraycopy(a, 0, b, 1, 200);
            System.arraycopy(c, 3, d, 0, 197);
            System.arraycopy(b, 0, b, 2, 100);
            s += b[r & 127] + d[r & 63];
        }
        return s;
    }
    static int copyLoopKept(int[] a, int[] b, byte[] c, byte[] d, int n) {
        int s = 0;
        for (int r = 0; r < n; r++) {
            System.arraycopy(a, 0, b, 1, 200);
            System.arraycopy(c, 3, d, 0, 197);
            System.arraycopy(b, 0, b, 2, 100);
            s += b[r & 127] + d[r & 63];
        }
        return s;
    }
    static int copies(int scale) {
        int[] a = table();
        return copyLoop(a, new int[256], new byte[256], new byte[256], 2000 * scale);
    }
    static int copiesKept(int scale) {
        int[] a = table();
        return copyLoopKept(a, new int[256], new byte[256], new byte[256], 2000 * scale);
    }

    // ---------------------------------------------------------------- fields
    // One loop that reads a limit and a step and counts into fields of the
    // object, twice: the driver compiles fieldLoop with field privatisation
    // and fieldLoopPlain without.
    int limit = 5000;
    int step = 3;
    int count;
    int fieldLoop(int n) {
        for (int i = 0; i < limit; i++) count += step + (i & n);
        return count;
    }
    int fieldLoopPlain(int n) {
        for (int i = 0; i < limit; i++) count += step + (i & n);
        return count;
    }
    static int fields(int scale) {
        Bench b = new Bench();
        int r = 0;
        for (int k = 0; k < 100 * scale; k++) r ^= b.fieldLoop(k);
        return r;
    }
    static int fieldsPlain(int scale) {
        Bench b = new Bench();
        int r = 0;
        for (int k = 0; k < 100 * scale; k++) r ^= b.fieldLoopPlain(k);
        return r;
    }

    // One long loop in a method entered once, twice: in mixed mode the
    // driver's single call starts it in the interpreter, and it moves into
    // compiled code at its backward jump (transferLoop) or stays
    // interpreted (transferLoopKept, the transfer refused).
    static int transferLoop(int scale) {
        int s = 0;
        for (int i = 0; i < 50000 * scale; i++) s += (i ^ (i >>> 3)) & 1023;
        return s;
    }
    static int transferLoopKept(int scale) {
        int s = 0;
        for (int i = 0; i < 50000 * scale; i++) s += (i ^ (i >>> 3)) & 1023;
        return s;
    }

    public static void main(String[] args) {
        int scale = args.length > 0 ? Integer.parseInt(args[0]) : 1;
        System.out.println(intArrays(scale) + " " + fibonacci(scale) + " " + primes(scale) + " " + collatz(scale) + " "
                           + matrix(scale) + " " + series(scale));
    }
}
