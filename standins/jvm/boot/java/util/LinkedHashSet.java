package java.util;

// A HashSet that iterates in the order its elements were first added.
public class LinkedHashSet<E> extends HashSet<E> {
    public LinkedHashSet() { super(new LinkedHashMap<E, Object>()); }
    public LinkedHashSet(int initialCapacity) { super(new LinkedHashMap<E, Object>(initialCapacity)); }
    public LinkedHashSet(Collection<? extends E> c) {
        super(new LinkedHashMap<E, Object>());
        addAll(c);
    }
    public Object clone() { return new LinkedHashSet<E>(this); }
}
