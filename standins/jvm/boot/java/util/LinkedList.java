package java.util;

public class LinkedList<E> extends AbstractList<E> implements List<E>, Deque<E>, Cloneable, java.io.Serializable {
    private static final class Node<E> {
        E item;
        Node<E> prev, next;
        Node(Node<E> prev, E item, Node<E> next) { this.prev = prev; this.item = item; this.next = next; }
    }
    private Node<E> first, last;
    private int size;

    public LinkedList() {}
    public LinkedList(Collection<? extends E> c) { addAll(c); }

    private Node<E> node(int index) {
        if (index < 0 || index >= size) throw new IndexOutOfBoundsException("Index: " + index + ", Size: " + size);
        Node<E> x;
        if (index < (size >> 1)) {
            x = first;
            for (int i = 0; i < index; i++) x = x.next;
        } else {
            x = last;
            for (int i = size - 1; i > index; i--) x = x.prev;
        }
        return x;
    }
    private void linkBefore(E e, Node<E> succ) {
        Node<E> pred = succ == null ? last : succ.prev;
        Node<E> n = new Node<E>(pred, e, succ);
        if (pred == null) first = n; else pred.next = n;
        if (succ == null) last = n; else succ.prev = n;
        size++;
        modCount++;
    }
    private E unlink(Node<E> x) {
        if (x.prev == null) first = x.next; else x.prev.next = x.next;
        if (x.next == null) last = x.prev; else x.next.prev = x.prev;
        size--;
        modCount++;
        return x.item;
    }
    public int size() { return size; }
    public E get(int index) { return node(index).item; }
    public E set(int index, E element) {
        Node<E> x = node(index);
        E old = x.item;
        x.item = element;
        return old;
    }
    public boolean add(E e) { linkBefore(e, null); return true; }
    public void add(int index, E element) {
        if (index < 0 || index > size) throw new IndexOutOfBoundsException("Index: " + index + ", Size: " + size);
        linkBefore(element, index == size ? null : node(index));
    }
    public E remove(int index) { return unlink(node(index)); }
    public boolean remove(Object o) {
        for (Node<E> x = first; x != null; x = x.next) {
            if (Objects.equals(o, x.item)) {
                unlink(x);
                return true;
            }
        }
        return false;
    }
    public void clear() { first = last = null; size = 0; modCount++; }
    public void addFirst(E e) { linkBefore(e, first); }
    public void addLast(E e) { linkBefore(e, null); }
    public boolean offer(E e) { return add(e); }
    public boolean offerFirst(E e) { addFirst(e); return true; }
    public boolean offerLast(E e) { addLast(e); return true; }
    public E getFirst() { if (first == null) throw new NoSuchElementException(); return first.item; }
    public E getLast() { if (last == null) throw new NoSuchElementException(); return last.item; }
    public E element() { return getFirst(); }
    public E peek() { return first == null ? null : first.item; }
    public E peekFirst() { return peek(); }
    public E peekLast() { return last == null ? null : last.item; }
    public E removeFirst() { if (first == null) throw new NoSuchElementException(); return unlink(first); }
    public E removeLast() { if (last == null) throw new NoSuchElementException(); return unlink(last); }
    public E remove() { return removeFirst(); }
    public E poll() { return first == null ? null : unlink(first); }
    public E pollFirst() { return poll(); }
    public E pollLast() { return last == null ? null : unlink(last); }
    public void push(E e) { addFirst(e); }
    public E pop() { return removeFirst(); }
    public Iterator<E> descendingIterator() {
        return new Iterator<E>() {
            Node<E> next = last, lastReturned;
            public boolean hasNext() { return next != null; }
            public E next() {
                if (next == null) throw new NoSuchElementException();
                lastReturned = next;
                next = next.prev;
                return lastReturned.item;
            }
            public void remove() {
                if (lastReturned == null) throw new IllegalStateException();
                unlink(lastReturned);
                lastReturned = null;
            }
        };
    }
    public Object clone() { return new LinkedList<E>(this); }
}
