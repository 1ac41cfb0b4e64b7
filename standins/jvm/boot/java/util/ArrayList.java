package java.util;

public class ArrayList<E> extends AbstractList<E> implements List<E>, RandomAccess, Cloneable, java.io.Serializable {
    private Object[] elementData;
    private int size;

    public ArrayList() { elementData = new Object[10]; }
    public ArrayList(int capacity) {
        if (capacity < 0) throw new IllegalArgumentException("Illegal Capacity: " + capacity);
        elementData = new Object[capacity];
    }
    public ArrayList(Collection<? extends E> c) {
        elementData = c.toArray();
        size = elementData.length;
        if (elementData.getClass() != Object[].class) elementData = Arrays.copyOf(elementData, size, Object[].class);
    }
    private void grow(int needed) {
        if (needed > elementData.length) elementData = Arrays.copyOf(elementData, Math.max(needed, elementData.length + (elementData.length >> 1) + 1));
    }
    public void ensureCapacity(int capacity) { grow(capacity); }
    public void trimToSize() { elementData = Arrays.copyOf(elementData, size); }
    private void checkIndex(int index) {
        if (index < 0 || index >= size) throw new IndexOutOfBoundsException("Index " + index + " out of bounds for length " + size);
    }
    public int size() { return size; }
    public boolean isEmpty() { return size == 0; }
    public E get(int index) {
        checkIndex(index);
        return (E) elementData[index];
    }
    public E set(int index, E element) {
        checkIndex(index);
        E old = (E) elementData[index];
        elementData[index] = element;
        return old;
    }
    public boolean add(E e) {
        modCount++;
        grow(size + 1);
        elementData[size++] = e;
        return true;
    }
    public void add(int index, E element) {
        if (index < 0 || index > size) throw new IndexOutOfBoundsException("Index: " + index + ", Size: " + size);
        modCount++;
        grow(size + 1);
        System.arraycopy(elementData, index, elementData, index + 1, size - index);
        elementData[index] = element;
        size++;
    }
    public E remove(int index) {
        checkIndex(index);
        modCount++;
        E old = (E) elementData[index];
        System.arraycopy(elementData, index + 1, elementData, index, size - index - 1);
        elementData[--size] = null;
        return old;
    }
    public boolean remove(Object o) {
        int i = indexOf(o);
        if (i < 0) return false;
        remove(i);
        return true;
    }
    public boolean addAll(Collection<? extends E> c) {
        Object[] a = c.toArray();
        modCount++;
        grow(size + a.length);
        System.arraycopy(a, 0, elementData, size, a.length);
        size += a.length;
        return a.length != 0;
    }
    public void clear() {
        modCount++;
        for (int i = 0; i < size; i++) elementData[i] = null;
        size = 0;
    }
    public int indexOf(Object o) {
        for (int i = 0; i < size; i++) if (Objects.equals(o, elementData[i])) return i;
        return -1;
    }
    public Object[] toArray() { return Arrays.copyOf(elementData, size); }
    public <T> T[] toArray(T[] a) {
        if (a.length < size) return (T[]) Arrays.copyOf(elementData, size, a.getClass());
        System.arraycopy(elementData, 0, a, 0, size);
        if (a.length > size) a[size] = null;
        return a;
    }
    public void sort(Comparator<? super E> c) {
        Arrays.sort((E[]) elementData, 0, size, c);
        modCount++;
    }
    public Object clone() {
        ArrayList<E> copy = new ArrayList<E>(size);
        copy.addAll(this);
        return copy;
    }
}
