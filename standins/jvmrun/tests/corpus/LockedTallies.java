// Small synchronized methods called in hot loops, where the compiler may
// expand them in line: one region and several in one method, regions
// nested on one object and on two, static ones on the class, bodies that
// throw into a caller that catches, wide locals (longs and doubles) beside
// the regions, and threads contending for one tally. After each part the
// monitors must be free again.
public class LockedTallies {
    static final class Tally {
        private long count;
        private double weight;
        private final String name;
        Tally(String name) { this.name = name; }
        synchronized void add(int n) { count += n; }
        synchronized void addBoth(int n, double w) {
            count += n;
            weight += w;
        }
        synchronized long count() { return count; }
        synchronized double weight() { return weight; }
        // The same monitor taken again inside.
        synchronized void addTwice(int n) {
            add(n);
            add(n);
        }
        // Another object's monitor inside this one's.
        synchronized void moveTo(Tally other, int n) {
            count -= n;
            other.add(n);
        }
        synchronized int checkedShare(int parts) {
            if (parts == 0) throw new IllegalArgumentException(name + ": no parts");
            return (int) (count / parts);
        }
        synchronized int divided(int by) { return (int) count / by; }
    }

    private static long total;
    static synchronized void addTotal(long n) { total += n; }
    static synchronized long totalNow() { return total; }

    static long singleRegion(Tally t, int rounds) {
        for (int i = 0; i < rounds; i++) t.add(i & 7);
        return t.count();
    }

    static double wideLocals(Tally a, Tally b, int rounds) {
        long sum = 0;
        double acc = 0.5;
        long product = 1;
        for (int i = 0; i < rounds; i++) {
            a.addBoth(i % 5, i * 0.25);
            sum += i;
            b.addTwice(i % 3);
            acc = acc * 1.0001 + a.weight() / (i + 1);
            product = (product * 31 + i) % 1000003;
            addTotal(i & 1);
        }
        return acc + sum + product + a.count() + b.count();
    }

    static String nested(Tally a, Tally b, int rounds) {
        for (int i = 0; i < rounds; i++) {
            a.moveTo(b, 1);
            b.moveTo(a, 2);
        }
        return a.count() + "/" + b.count();
    }

    static int throwing(Tally t, int rounds) {
        int caught = 0;
        int sum = 0;
        for (int i = 0; i < rounds; i++) {
            try {
                sum += t.checkedShare(i % 4);
            } catch (IllegalArgumentException e) {
                caught++;
            }
            try {
                sum += t.divided(i % 3);
            } catch (ArithmeticException e) {
                caught++;
            }
        }
        System.out.println("throwing: sum=" + sum + " caught=" + caught + " held=" + Thread.holdsLock(t));
        return caught;
    }

    static long contended(final Tally t, int threads, final int rounds) throws InterruptedException {
        Thread[] workers = new Thread[threads];
        for (int k = 0; k < threads; k++) {
            final int step = k + 1;
            workers[k] = new Thread() {
                public void run() {
                    for (int i = 0; i < rounds; i++) {
                        t.add(step);
                        addTotal(1);
                    }
                }
            };
            workers[k].start();
        }
        for (Thread w : workers) w.join();
        return t.count();
    }

    public static void main(String[] args) throws InterruptedException {
        Tally a = new Tally("a");
        Tally b = new Tally("b");
        for (int pass = 0; pass < 3; pass++) {
            System.out.println("single " + pass + ": " + singleRegion(a, 20000));
            System.out.printf("wide %d: %.6f%n", pass, wideLocals(a, b, 15000));
            System.out.println("nested " + pass + ": " + nested(a, b, 10000));
            System.out.println("throwing " + pass + ": " + throwing(b, 9000));
            System.out.println("held " + pass + ": " + Thread.holdsLock(a) + " " + Thread.holdsLock(b) + " "
                               + Thread.holdsLock(LockedTallies.class));
        }
        Tally shared = new Tally("shared");
        System.out.println("contended: " + contended(shared, 4, 25000));
        System.out.println("total: " + totalNow());
        System.out.println("free: " + Thread.holdsLock(shared));
    }
}
