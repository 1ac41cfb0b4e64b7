// Three threads keep methods hot at once, and the program exits from the
// middle of a hot loop: what it printed before and its exit status are the
// program's, whatever the machine is compiling at the time.
public class HotExit {
    static int mix(int a, int b) { return (a * 31) ^ (b >>> 3) ^ (a << 5); }

    static long fold(int[] v) {
        long s = 0;
        for (int i = 0; i < v.length; i++) s = s * 7 + mix(v[i], i);
        return s;
    }

    static int churn(int seed, int rounds) {
        int[] v = new int[64];
        for (int r = 0; r < rounds; r++) {
            for (int i = 0; i < v.length; i++) v[i] = mix(seed + r, i);
            seed = (int) (fold(v) >>> 7);
        }
        return seed;
    }

    static final class Churner extends Thread {
        final int seed;
        final int rounds;
        int result;
        Churner(int seed, int rounds) { this.seed = seed; this.rounds = rounds; }
        public void run() { result = churn(seed, rounds); }
    }

    public static void main(String[] args) throws InterruptedException {
        int rounds = args.length > 0 ? Integer.parseInt(args[0]) : 100;
        Churner[] workers = new Churner[3];
        for (int t = 0; t < workers.length; t++) {
            workers[t] = new Churner(t + 1, rounds);
            workers[t].start();
        }
        for (Churner w : workers) w.join();
        for (Churner w : workers) System.out.println("churn " + w.seed + " " + w.result);
        int s = 0;
        for (int i = 0; i < rounds * 50; i++) {
            s = mix(i, s) + (int) (fold(new int[] {i, s}) & 0xFF);
            if (i == rounds * 40) {
                System.out.println("exit at " + i + " with " + s);
                System.exit(3);
            }
        }
        System.out.println("not reached");
    }
}
