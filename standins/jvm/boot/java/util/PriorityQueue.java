package java.util;

// A binary heap in an array, smallest first by natural order or a
// comparator. Its iteration and text follow the array, as programs see
// them in the Java runtime: the same sift steps put the elements in the
// same places.
public class PriorityQueue<E> extends AbstractQueue<E> implements java.io.Serializable {
    private Object[] queue;
    private int size;
    private final Comparator<? super E> comparator;
    private int modCount;

    public PriorityQueue() { this(11, null); }
    public PriorityQueue(int initialCapacity) { this(initialCapacity, null); }
    public PriorityQueue(Comparator<? super E> comparator) { this(11, comparator); }
    public PriorityQueue(int initialCapacity, Comparator<? super E> comparator) {
        if (initialCapacity < 1) throw new IllegalArgumentException();
        queue = new Object[initialCapacity];
        this.comparator = comparator;
    }
    public PriorityQueue(Collection<? extends E> c) {
        comparator = null;
        queue = c.toArray();
        size = queue.length;
        for (Object o : queue) if (o == null) throw new NullPointerException();
        if (queue.length == 0) queue = new Object[1];
        for (int i = (size >>> 1) - 1; i >= 0; i--) siftDown(i, queue[i]);
    }

    private int compare(Object a, Object b) {
        return comparator != null ? comparator.compare((E) a, (E) b) : ((Comparable<Object>) a).compareTo(b);
    }
    private void siftUp(int k, Object x) {
        while (k > 0) {
            int parent = (k - 1) >>> 1;
            Object e = queue[parent];
            if (compare(x, e) >= 0) break;
            queue[k] = e;
            k = parent;
        }
        queue[k] = x;
    }
    private void siftDown(int k, Object x) {
        int half = size >>> 1;
        while (k < half) {
            int child = (k << 1) + 1;
            Object c = queue[child];
            int right = child + 1;
            if (right < size && compare(c, queue[right]) > 0) c = queue[child = right];
            if (compare(x, c) <= 0) break;
            queue[k] = c;
            k = child;
        }
        queue[k] = x;
    }
    public boolean offer(E e) {
        if (e == null) throw new NullPointerException();
        modCount++;
        if (size >= queue.length) {
            int old = queue.length;
            queue = Arrays.copyOf(queue, old + (old < 64 ? old + 2 : old >> 1));
        }
        if (size == 0 && comparator == null) compare(e, e);  // refuses what cannot be ordered
        siftUp(size++, e);
        return true;
    }
    public boolean add(E e) { return offer(e); }
    public E peek() { return size == 0 ? null : (E) queue[0]; }
    public E poll() {
        if (size == 0) return null;
        modCount++;
        E result = (E) queue[0];
        int n = --size;
        Object x = queue[n];
        queue[n] = null;
        if (n > 0) siftDown(0, x);
        return result;
    }
    private void removeAt(int i) {
        modCount++;
        int s = --size;
        if (s == i) {
            queue[i] = null;
            return;
        }
        Object moved = queue[s];
        queue[s] = null;
        siftDown(i, moved);
        if (queue[i] == moved) siftUp(i, moved);
    }
    public boolean remove(Object o) {
        for (int i = 0; i < size; i++) {
            if (o != null && o.equals(queue[i])) {
                removeAt(i);
                return true;
            }
        }
        return false;
    }
    public boolean contains(Object o) {
        for (int i = 0; i < size; i++) if (o != null && o.equals(queue[i])) return true;
        return false;
    }
    public int size() { return size; }
    public void clear() {
        modCount++;
        for (int i = 0; i < size; i++) queue[i] = null;
        size = 0;
    }
    public Comparator<? super E> comparator() { return comparator; }
    public Object[] toArray() { return Arrays.copyOf(queue, size); }
    public Iterator<E> iterator() {
        return new Iterator<E>() {
            int cursor, last = -1, expected = modCount;
            public boolean hasNext() { return cursor < size; }
            public E next() {
                if (expected != modCount) throw new ConcurrentModificationException();
                if (cursor >= size) throw new NoSuchElementException();
                last = cursor;
                return (E) queue[cursor++];
            }
            public void remove() {
                if (last < 0) throw new IllegalStateException();
                if (expected != modCount) throw new ConcurrentModificationException();
                removeAt(last);
                cursor = last;
                last = -1;
                expected = modCount;
            }
        };
    }
}
