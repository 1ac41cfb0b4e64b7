package java.util;

// A sorted set kept as the keys of a TreeMap.
public class TreeSet<E> extends AbstractSet<E> implements Set<E>, Cloneable, java.io.Serializable {
    private static final Object PRESENT = new Object();
    private final TreeMap<E, Object> map;

    public TreeSet() { map = new TreeMap<E, Object>(); }
    public TreeSet(Comparator<? super E> comparator) { map = new TreeMap<E, Object>(comparator); }
    public TreeSet(Collection<? extends E> c) { this(); addAll(c); }
    public Iterator<E> iterator() { return map.keySet().iterator(); }
    public int size() { return map.size(); }
    public boolean contains(Object o) { return map.containsKey(o); }
    public boolean add(E e) { return map.put(e, PRESENT) == null; }
    public boolean remove(Object o) { return map.remove(o) == PRESENT; }
    public void clear() { map.clear(); }
    public E first() { return map.firstKey(); }
    public E last() { return map.lastKey(); }
    public E floor(E e) { return map.floorKey(e); }
    public E ceiling(E e) { return map.ceilingKey(e); }
    public E lower(E e) { return map.lowerKey(e); }
    public E higher(E e) { return map.higherKey(e); }
    public E pollFirst() { Map.Entry<E, Object> e = map.pollFirstEntry(); return e == null ? null : e.getKey(); }
    public E pollLast() { Map.Entry<E, Object> e = map.pollLastEntry(); return e == null ? null : e.getKey(); }
    public Object clone() { return new TreeSet<E>(this); }
}
