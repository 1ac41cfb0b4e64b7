package java.util;

// Lists by index: iteration, search, equality and hashing over get(i).
public abstract class AbstractList<E> extends AbstractCollection<E> implements List<E> {
    protected transient int modCount;
    protected AbstractList() {}
    public abstract E get(int index);
    public E set(int index, E element) { throw new UnsupportedOperationException(); }
    public void add(int index, E element) { throw new UnsupportedOperationException(); }
    public E remove(int index) { throw new UnsupportedOperationException(); }
    public boolean add(E e) {
        add(size(), e);
        return true;
    }
    public int indexOf(Object o) {
        for (int i = 0, n = size(); i < n; i++) if (Objects.equals(o, get(i))) return i;
        return -1;
    }
    public int lastIndexOf(Object o) {
        for (int i = size() - 1; i >= 0; i--) if (Objects.equals(o, get(i))) return i;
        return -1;
    }
    public boolean contains(Object o) { return indexOf(o) >= 0; }
    public void clear() {
        for (int i = size() - 1; i >= 0; i--) remove(i);
    }
    public boolean addAll(int index, Collection<? extends E> c) {
        for (E e : c) add(index++, e);
        return !c.isEmpty();
    }
    public Iterator<E> iterator() { return listIterator(); }
    public ListIterator<E> listIterator() { return listIterator(0); }
    public ListIterator<E> listIterator(final int start) {
        if (start < 0 || start > size()) throw new IndexOutOfBoundsException("Index: " + start);
        return new ListIterator<E>() {
            int cursor = start;
            int last = -1;
            int expected = modCount;
            private void check() { if (modCount != expected) throw new ConcurrentModificationException(); }
            public boolean hasNext() { return cursor != size(); }
            public E next() {
                check();
                if (cursor >= size()) throw new NoSuchElementException();
                last = cursor;
                return get(cursor++);
            }
            public boolean hasPrevious() { return cursor != 0; }
            public E previous() {
                check();
                if (cursor <= 0) throw new NoSuchElementException();
                last = --cursor;
                return get(cursor);
            }
            public int nextIndex() { return cursor; }
            public int previousIndex() { return cursor - 1; }
            public void remove() {
                if (last < 0) throw new IllegalStateException();
                check();
                AbstractList.this.remove(last);
                if (last < cursor) cursor--;
                last = -1;
                expected = modCount;
            }
            public void set(E e) {
                if (last < 0) throw new IllegalStateException();
                check();
                AbstractList.this.set(last, e);
            }
            public void add(E e) {
                check();
                AbstractList.this.add(cursor++, e);
                last = -1;
                expected = modCount;
            }
        };
    }
    // A view of [from, to): reads and writes go to this list.
    public List<E> subList(int from, int to) {
        if (from < 0) throw new IndexOutOfBoundsException("fromIndex = " + from);
        if (to > size()) throw new IndexOutOfBoundsException("toIndex = " + to);
        if (from > to) throw new IllegalArgumentException("fromIndex(" + from + ") > toIndex(" + to + ")");
        return new SubList<E>(this, from, to);
    }
    private static final class SubList<E> extends AbstractList<E> {
        private final AbstractList<E> parent;
        private final int offset;
        private int size;
        private int expected;
        SubList(AbstractList<E> parent, int from, int to) {
            this.parent = parent;
            offset = from;
            size = to - from;
            expected = parent.modCount;
        }
        private void check(int index, int limit) {
            if (parent.modCount != expected) throw new ConcurrentModificationException();
            if (index < 0 || index >= limit) throw new IndexOutOfBoundsException("Index " + index + " out of bounds for length " + size);
        }
        public int size() { check(0, 1); return size; }
        public E get(int index) { check(index, size); return parent.get(offset + index); }
        public E set(int index, E e) { check(index, size); return parent.set(offset + index, e); }
        public void add(int index, E e) {
            check(index, size + 1);
            parent.add(offset + index, e);
            expected = parent.modCount;
            size++;
            modCount++;
        }
        public E remove(int index) {
            check(index, size);
            E old = parent.remove(offset + index);
            expected = parent.modCount;
            size--;
            modCount++;
            return old;
        }
    }
    public void sort(Comparator<? super E> c) {
        Object[] a = toArray();
        Arrays.sort(a, (Comparator) c);
        for (int i = 0; i < a.length; i++) set(i, (E) a[i]);
    }
    public boolean equals(Object o) {
        if (o == this) return true;
        if (!(o instanceof List)) return false;
        Iterator<E> a = iterator();
        Iterator<?> b = ((List<?>) o).iterator();
        while (a.hasNext() && b.hasNext())
            if (!Objects.equals(a.next(), b.next())) return false;
        return !(a.hasNext() || b.hasNext());
    }
    public int hashCode() {
        int h = 1;
        for (E e : this) h = 31 * h + (e == null ? 0 : e.hashCode());
        return h;
    }
}
