// A recursive quicksort of n seeded ints. With --jit the method's calls and
// backward jumps, counted together, reach the switch point inside a running
// invocation of its inner loops (3000 natively, 10,000 under the emulator),
// which moves into compiled code there while the invocations that called it
// stay interpreted: n = 50000 in the first invocation, n = 9000 under the
// emulator in a nested one.
public class Srt {
    static void sort(int[] a, int lo, int hi) {
        if (lo >= hi) return;
        int p = a[(lo + hi) >>> 1], i = lo, j = hi;
        while (i <= j) { while (a[i] < p) i++; while (a[j] > p) j--; if (i <= j) { int t = a[i]; a[i] = a[j]; a[j] = t; i++; j--; } }
        sort(a, lo, j); sort(a, i, hi);
    }
    public static void main(String[] args) {
        int n = Integer.parseInt(args[0]);
        int[] a = new int[n]; int seed = 12345;
        for (int i = 0; i < a.length; i++) { seed = seed * 1103515245 + 12345; a[i] = seed >> 8; }
        sort(a, 0, a.length - 1);
        int bad = 0; for (int i = 1; i < a.length; i++) if (a[i - 1] > a[i]) bad++;
        System.out.println(n + " out of order " + bad + " last " + a[n - 1]);
    }
}
