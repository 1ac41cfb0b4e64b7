import java.util.ArrayList;
import java.util.LinkedList;
import java.util.List;

// Threads sharing state: a synchronized counter raised by four threads, a
// bounded buffer between a producer and two consumers with wait and
// notifyAll, and results collected after join.
public class Workers {
    static final class Counter {
        private long value;
        synchronized void add(long n) { value += n; }
        synchronized long get() { return value; }
    }

    static final class Buffer {
        private final LinkedList<Integer> items = new LinkedList<Integer>();
        private final int capacity;
        private boolean closed;
        Buffer(int capacity) { this.capacity = capacity; }
        synchronized void put(int item) throws InterruptedException {
            while (items.size() == capacity) wait();
            items.addLast(item);
            notifyAll();
        }
        // The next item, or null once the buffer is closed and empty.
        synchronized Integer take() throws InterruptedException {
            while (items.isEmpty() && !closed) wait();
            if (items.isEmpty()) return null;
            Integer item = items.removeFirst();
            notifyAll();
            return item;
        }
        synchronized void close() {
            closed = true;
            notifyAll();
        }
    }

    public static void main(String[] args) throws InterruptedException {
        final Counter counter = new Counter();
        List<Thread> adders = new ArrayList<Thread>();
        for (int t = 0; t < 4; t++) {
            final int step = t + 1;
            Thread adder = new Thread(new Runnable() {
                public void run() {
                    for (int i = 0; i < 2500; i++) counter.add(step);
                }
            });
            adders.add(adder);
            adder.start();
        }
        for (Thread adder : adders) adder.join();
        System.out.println("counter " + counter.get());

        final Buffer buffer = new Buffer(3);
        final long[] sums = new long[2];
        final int[] counts = new int[2];
        Thread[] consumers = new Thread[2];
        for (int c = 0; c < 2; c++) {
            final int me = c;
            consumers[c] = new Thread() {
                public void run() {
                    try {
                        for (Integer item; (item = buffer.take()) != null;) {
                            synchronized (sums) {
                                sums[me] += item;
                                counts[me]++;
                            }
                        }
                    } catch (InterruptedException e) {
                        System.out.println("interrupted");
                    }
                }
            };
            consumers[c].start();
        }
        Thread producer = new Thread() {
            public void run() {
                try {
                    for (int i = 1; i <= 500; i++) buffer.put(i);
                } catch (InterruptedException e) {
                    System.out.println("interrupted");
                }
                buffer.close();
            }
        };
        producer.start();
        producer.join();
        for (Thread consumer : consumers) consumer.join();
        synchronized (sums) {
            System.out.println("consumed " + (counts[0] + counts[1]) + " items, sum " + (sums[0] + sums[1]));
        }
        System.out.println("all done: " + !producer.isAlive() + " " + !consumers[0].isAlive() + " " + !consumers[1].isAlive());
    }
}
