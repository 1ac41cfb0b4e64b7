package java.util;

// A growable array of objects whose methods are synchronized: the fields
// are laid out as compiled code reads them (modification count, element
// array, element count after the object header).
public class Vector {
    protected transient int modCount;
    protected Object[] elementData;
    protected int elementCount;

    public Vector() { this(10); }
    public Vector(int initialCapacity) {
        if (initialCapacity < 0) throw new IllegalArgumentException("Illegal Capacity: " + initialCapacity);
        elementData = new Object[initialCapacity];
    }

    public synchronized int size() { return elementCount; }

    public synchronized void addElement(Object obj) {
        modCount++;
        if (elementCount == elementData.length) {
            // The capacity doubles (an empty one becomes one).
            Object[] bigger = new Object[elementData.length == 0 ? 1 : elementData.length * 2];
            System.arraycopy(elementData, 0, bigger, 0, elementCount);
            elementData = bigger;
        }
        elementData[elementCount++] = obj;
    }

    // A negative index fails on the element array itself.
    public synchronized Object elementAt(int index) {
        if (index >= elementCount) throw new ArrayIndexOutOfBoundsException(index + " >= " + elementCount);
        return elementData[index];
    }

    public int indexOf(Object o) { return indexOf(o, 0); }

    public synchronized int indexOf(Object o, int index) {
        for (int i = index < 0 ? 0 : index; i < elementCount; i++) {
            if (o == null ? elementData[i] == null : o.equals(elementData[i])) return i;
        }
        return -1;
    }

    public boolean contains(Object o) { return indexOf(o, 0) >= 0; }

    // Only a removal counts a change.
    public synchronized void removeElementAt(int index) {
        if (index >= elementCount) throw new ArrayIndexOutOfBoundsException(index + " >= " + elementCount);
        if (index < 0) throw new ArrayIndexOutOfBoundsException(index);
        modCount++;
        elementCount--;
        for (int i = index; i < elementCount; i++) elementData[i] = elementData[i + 1];
        elementData[elementCount] = null;
    }

    public synchronized boolean removeElement(Object obj) {
        modCount++;
        int i = indexOf(obj, 0);
        if (i < 0) return false;
        removeElementAt(i);
        return true;
    }
}
