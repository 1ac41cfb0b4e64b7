package java.util;

// A circular array: head is the first element, tail the free slot after the last.
public class ArrayDeque<E> extends AbstractCollection<E> implements Deque<E>, Cloneable, java.io.Serializable {
    private Object[] elements;
    private int head, tail;

    public ArrayDeque() { elements = new Object[16]; }
    public ArrayDeque(int capacity) { elements = new Object[Math.max(capacity + 1, 8)]; }
    public ArrayDeque(Collection<? extends E> c) { this(c.size()); addAll(c); }

    private int inc(int i) { return i + 1 == elements.length ? 0 : i + 1; }
    private int dec(int i) { return i == 0 ? elements.length - 1 : i - 1; }
    private void growIfFull() {
        if (size() + 1 < elements.length) return;
        Object[] n = new Object[elements.length * 2];
        int count = size();
        for (int i = 0, j = head; i < count; i++, j = inc(j)) n[i] = elements[j];
        elements = n;
        head = 0;
        tail = count;
    }
    public int size() { return (tail - head + elements.length) % elements.length; }
    public boolean isEmpty() { return head == tail; }
    public void addFirst(E e) {
        if (e == null) throw new NullPointerException();
        growIfFull();
        head = dec(head);
        elements[head] = e;
    }
    public void addLast(E e) {
        if (e == null) throw new NullPointerException();
        growIfFull();
        elements[tail] = e;
        tail = inc(tail);
    }
    public boolean add(E e) { addLast(e); return true; }
    public boolean offer(E e) { addLast(e); return true; }
    public boolean offerFirst(E e) { addFirst(e); return true; }
    public boolean offerLast(E e) { addLast(e); return true; }
    public E pollFirst() {
        if (head == tail) return null;
        E e = (E) elements[head];
        elements[head] = null;
        head = inc(head);
        return e;
    }
    public E pollLast() {
        if (head == tail) return null;
        tail = dec(tail);
        E e = (E) elements[tail];
        elements[tail] = null;
        return e;
    }
    public E removeFirst() { E e = pollFirst(); if (e == null) throw new NoSuchElementException(); return e; }
    public E removeLast() { E e = pollLast(); if (e == null) throw new NoSuchElementException(); return e; }
    public E peekFirst() { return (E) elements[head]; }
    public E peekLast() { return (E) elements[dec(tail)]; }
    public E getFirst() { E e = peekFirst(); if (e == null) throw new NoSuchElementException(); return e; }
    public E getLast() { E e = peekLast(); if (e == null) throw new NoSuchElementException(); return e; }
    public E poll() { return pollFirst(); }
    public E peek() { return peekFirst(); }
    public E element() { return getFirst(); }
    public E remove() { return removeFirst(); }
    public void push(E e) { addFirst(e); }
    public E pop() { return removeFirst(); }
    public void clear() {
        while (head != tail) pollFirst();
        head = tail = 0;
    }
    // Removes the element at index i of the array, closing the gap.
    private void removeAt(int i) {
        for (int j = i, k = inc(j); k != tail; j = k, k = inc(k)) elements[j] = elements[k];
        tail = dec(tail);
        elements[tail] = null;
    }
    public Iterator<E> iterator() {
        return new Iterator<E>() {
            int cursor = head, lastReturned = -1;
            public boolean hasNext() { return cursor != tail; }
            public E next() {
                if (cursor == tail) throw new NoSuchElementException();
                lastReturned = cursor;
                cursor = inc(cursor);
                return (E) elements[lastReturned];
            }
            public void remove() {
                if (lastReturned < 0) throw new IllegalStateException();
                removeAt(lastReturned);
                cursor = lastReturned;
                lastReturned = -1;
            }
        };
    }
    public Iterator<E> descendingIterator() {
        return new Iterator<E>() {
            int cursor = tail;
            public boolean hasNext() { return cursor != head; }
            public E next() {
                if (cursor == head) throw new NoSuchElementException();
                cursor = dec(cursor);
                return (E) elements[cursor];
            }
            public void remove() { throw new UnsupportedOperationException(); }
        };
    }
    public ArrayDeque<E> clone() { return new ArrayDeque<E>(this); }
}
