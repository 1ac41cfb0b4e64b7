import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.NoSuchElementException;
import java.util.Objects;
import java.util.Set;

// A small ledger: a generic container of its own that for-each walks,
// string switches, varargs, two-dimensional arrays, a worker thread that
// is joined, value objects in a hash set, and an exit status of its own.
public class Ledger {
    static final String[] MONTHS = { "Jan", "Feb", "Mar", "Apr" };
    static int created;
    static { created = -1; }

    static final class Money {
        final long cents;
        Money(long cents) { this.cents = cents; }
        Money plus(Money o) { return new Money(Math.addExact(cents, o.cents)); }
        public boolean equals(Object o) { return o instanceof Money && ((Money) o).cents == cents; }
        public int hashCode() { return Objects.hash(cents); }
        public String toString() { return String.format("%s%d.%02d", cents < 0 ? "-" : "", Math.abs(cents) / 100, Math.abs(cents) % 100); }
    }

    // A fixed-capacity ring of the last entries, iterable oldest first.
    static final class Recent<T> implements Iterable<T> {
        private final Object[] slots;
        private int next, count;
        Recent(int capacity) { slots = new Object[capacity]; created++; }
        void add(T item) {
            slots[next] = item;
            next = (next + 1) % slots.length;
            if (count < slots.length) count++;
        }
        public Iterator<T> iterator() {
            return new Iterator<T>() {
                int seen = 0;
                public boolean hasNext() { return seen < count; }
                public T next() {
                    if (!hasNext()) throw new NoSuchElementException();
                    return (T) slots[(next - count + seen++ + slots.length) % slots.length];
                }
                public void remove() { throw new UnsupportedOperationException("remove"); }
            };
        }
    }

    static Money total(Money... amounts) {
        Money sum = new Money(0);
        for (Money m : amounts) sum = sum.plus(m);
        return sum;
    }

    static int category(String kind) {
        switch (kind) {
            case "rent": return 0;
            case "food": return 1;
            case "fun": return 2;
            default: return 3;
        }
    }

    public static void main(String[] args) throws InterruptedException {
        String[] kinds = { "rent", "food", "fun", "food", "misc", "rent", "fun", "food" };
        long[][] table = new long[MONTHS.length][4];
        Recent<String> recent = new Recent<String>(3);
        for (int i = 0; i < kinds.length * 2; i++) {
            String kind = kinds[i % kinds.length];
            long amount = (i * 7919L) % 50000 + 100;
            table[i % MONTHS.length][category(kind)] += amount;
            recent.add(kind + ":" + amount);
        }
        for (int m = 0; m < MONTHS.length; m++) System.out.println(MONTHS[m] + " " + Arrays.toString(table[m]));
        System.out.println(Arrays.deepToString(new int[][] { { 1, 2 }, { 3 } }) + " recent " + String.join(" ", recent));
        for (String r : recent) System.out.print(r.toUpperCase().charAt(0));
        System.out.println();

        System.out.println(total(new Money(1999), new Money(1), new Money(-250)) + " " + total() + " " + new Money(-5));
        Set<Money> distinct = new HashSet<Money>();
        for (long c : new long[] { 100, 250, 100, 999, 250 }) distinct.add(new Money(c));
        System.out.println(distinct.size() + " distinct, contains 9.99: " + distinct.contains(new Money(999)));

        outer:
        for (int i = 2; i < 30; i++) {
            for (int j = 2; j * j <= i; j++) if (i % j == 0) continue outer;
            if (i > 20) break;
            System.out.print(i + " ");
        }
        System.out.println();
        char c = 'a';
        c += 2;
        int shifted = -17 >>> 28, signed = -17 >> 2;
        long wrapped = Long.MAX_VALUE + 1;
        System.out.println(c + " " + (char) (c + 1) + " " + (c + 1) + " " + shifted + " " + signed + " " + wrapped + " " + (5 & 3 | 8 ^ 2));
        try {
            total(new Money(Long.MAX_VALUE), new Money(1));
        } catch (ArithmeticException e) {
            System.out.println("overflow: " + e.getMessage());
        }
        try {
            recent.iterator().remove();
        } catch (UnsupportedOperationException e) {
            System.out.println("refused " + e.getMessage());
        }

        final List<String> log = new ArrayList<String>();
        final Object lock = new Object();
        Thread worker = new Thread(new Runnable() {
            public void run() {
                long s = 0;
                for (int i = 0; i < 1000; i++) s += i;
                synchronized (lock) { log.add("worker summed " + s); }
            }
        }, "summer");
        worker.start();
        worker.join();
        synchronized (lock) { log.add("joined " + worker.getName() + " alive=" + worker.isAlive()); }
        System.out.println(log + " created=" + created);
        String separator = System.getProperty("line.separator");
        System.out.print("separator " + separator.length() + (int) separator.charAt(0) + separator);
        System.out.println(System.getProperty("no.such.key") + " " + System.getProperty("no.such.key", "fallback") + " "
                           + System.getProperty("file.separator") + " " + (System.getenv("HOME") != null) + " "
                           + System.getenv("JVMRUN_NO_SUCH_VARIABLE") + " " + System.getProperty("user.dir").equals(System.getProperty("user.dir")));
        System.exit(log.size() + 1);
    }
}
