package java.util;

// A map sorted by its keys (their natural order or a comparator), kept as a
// sorted list of entries found by binary search.
public class TreeMap<K, V> extends AbstractMap<K, V> implements SortedMap<K, V>, Cloneable, java.io.Serializable {
    private final Comparator<? super K> comparator;
    private final ArrayList<AbstractMap.SimpleEntry<K, V>> entries = new ArrayList<AbstractMap.SimpleEntry<K, V>>();

    public TreeMap() { comparator = null; }
    public TreeMap(Comparator<? super K> comparator) { this.comparator = comparator; }
    public TreeMap(Map<? extends K, ? extends V> m) { comparator = null; putAll(m); }

    private int compare(Object a, Object b) {
        if (comparator != null) return comparator.compare((K) a, (K) b);
        if (a == null || b == null) throw new NullPointerException();
        return ((Comparable<Object>) a).compareTo(b);
    }
    // The index of the key, or -(insertion point) - 1.
    private int search(Object key) {
        int lo = 0, hi = entries.size() - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            int c = compare(entries.get(mid).getKey(), key);
            if (c < 0) lo = mid + 1;
            else if (c > 0) hi = mid - 1;
            else return mid;
        }
        return -(lo + 1);
    }
    public Comparator<? super K> comparator() { return comparator; }
    public int size() { return entries.size(); }
    public boolean containsKey(Object key) { return search(key) >= 0; }
    public V get(Object key) {
        int i = search(key);
        return i >= 0 ? entries.get(i).getValue() : null;
    }
    public V put(K key, V value) {
        int i = search(key);
        if (i >= 0) return entries.get(i).setValue(value);
        entries.add(-i - 1, new AbstractMap.SimpleEntry<K, V>(key, value));
        return null;
    }
    public V remove(Object key) {
        int i = search(key);
        return i >= 0 ? entries.remove(i).getValue() : null;
    }
    public void clear() { entries.clear(); }
    private AbstractMap.SimpleEntry<K, V> at(int i) { return i >= 0 && i < entries.size() ? entries.get(i) : null; }
    private static <K> K keyOf(Map.Entry<K, ?> e) { return e == null ? null : e.getKey(); }
    public K firstKey() {
        if (entries.isEmpty()) throw new NoSuchElementException();
        return entries.get(0).getKey();
    }
    public K lastKey() {
        if (entries.isEmpty()) throw new NoSuchElementException();
        return entries.get(entries.size() - 1).getKey();
    }
    public Map.Entry<K, V> firstEntry() { return at(0); }
    public Map.Entry<K, V> lastEntry() { return at(entries.size() - 1); }
    public Map.Entry<K, V> pollFirstEntry() { return entries.isEmpty() ? null : entries.remove(0); }
    public Map.Entry<K, V> pollLastEntry() { return entries.isEmpty() ? null : entries.remove(entries.size() - 1); }
    public Map.Entry<K, V> floorEntry(K key) { int i = search(key); return at(i >= 0 ? i : -i - 2); }
    public Map.Entry<K, V> ceilingEntry(K key) { int i = search(key); return at(i >= 0 ? i : -i - 1); }
    public Map.Entry<K, V> lowerEntry(K key) { int i = search(key); return at(i >= 0 ? i - 1 : -i - 2); }
    public Map.Entry<K, V> higherEntry(K key) { int i = search(key); return at(i >= 0 ? i + 1 : -i - 1); }
    public K floorKey(K key) { return keyOf(floorEntry(key)); }
    public K ceilingKey(K key) { return keyOf(ceilingEntry(key)); }
    public K lowerKey(K key) { return keyOf(lowerEntry(key)); }
    public K higherKey(K key) { return keyOf(higherEntry(key)); }
    public Set<Map.Entry<K, V>> entrySet() {
        return new AbstractSet<Map.Entry<K, V>>() {
            public int size() { return entries.size(); }
            public Iterator<Map.Entry<K, V>> iterator() {
                final Iterator<AbstractMap.SimpleEntry<K, V>> it = entries.iterator();
                return new Iterator<Map.Entry<K, V>>() {
                    public boolean hasNext() { return it.hasNext(); }
                    public Map.Entry<K, V> next() { return it.next(); }
                    public void remove() { it.remove(); }
                };
            }
        };
    }
    public Object clone() {
        TreeMap<K, V> copy = new TreeMap<K, V>(comparator);
        copy.putAll(this);
        return copy;
    }
}
