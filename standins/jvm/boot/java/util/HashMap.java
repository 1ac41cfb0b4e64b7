package java.util;

// A table of chained buckets whose size is a power of two. The bucket of a
// key, the growth at three quarters full and the order of each bucket's
// chain (new keys at its end, kept in order when the table doubles) are the
// ones programs see through the iteration order.
public class HashMap<K, V> extends AbstractMap<K, V> implements Map<K, V>, Cloneable, java.io.Serializable {
    static final class Node<K, V> extends AbstractMap.SimpleEntry<K, V> {
        final int hash;
        Node<K, V> next;
        Node<K, V> before, after;  // insertion order, kept by LinkedHashMap
        Node(int hash, K key, V value, Node<K, V> next) { super(key, value); this.hash = hash; this.next = next; }
    }

    private Node<K, V>[] table;
    private int size;
    private int threshold;  // the capacity to allocate while table is null
    private int modCount;
    private final float loadFactor;

    public HashMap() { loadFactor = 0.75f; }
    public HashMap(int initialCapacity) { this(initialCapacity, 0.75f); }
    public HashMap(int initialCapacity, float loadFactor) {
        if (initialCapacity < 0) throw new IllegalArgumentException("Illegal initial capacity: " + initialCapacity);
        if (loadFactor <= 0 || loadFactor != loadFactor) throw new IllegalArgumentException("Illegal load factor: " + loadFactor);
        this.loadFactor = loadFactor;
        threshold = tableSizeFor(initialCapacity);
    }
    public HashMap(Map<? extends K, ? extends V> m) {
        loadFactor = 0.75f;
        int s = m.size();
        if (s > 0) threshold = tableSizeFor((int) ((float) s / 0.75f + 1.0f));
        for (Map.Entry<? extends K, ? extends V> e : m.entrySet()) putValue(hash(e.getKey()), e.getKey(), e.getValue(), false);
    }
    static int tableSizeFor(int c) {
        int n = 1;
        while (n < c && n < (1 << 30)) n <<= 1;
        return n;
    }
    static int hash(Object key) {
        if (key == null) return 0;
        int h = key.hashCode();
        return h ^ (h >>> 16);
    }
    private Node<K, V>[] resize() {
        Node<K, V>[] old = table;
        int oldCap = old == null ? 0 : old.length;
        int newCap;
        if (oldCap > 0) newCap = oldCap << 1;
        else if (threshold > 0) newCap = threshold;
        else newCap = 16;
        threshold = (int) (newCap * loadFactor);
        Node<K, V>[] fresh = (Node<K, V>[]) new Node[newCap];
        table = fresh;
        for (int j = 0; j < oldCap; j++) {
            Node<K, V> loHead = null, loTail = null, hiHead = null, hiTail = null;
            for (Node<K, V> e = old[j], next; e != null; e = next) {
                next = e.next;
                e.next = null;
                if ((e.hash & oldCap) == 0) {
                    if (loTail == null) loHead = e; else loTail.next = e;
                    loTail = e;
                } else {
                    if (hiTail == null) hiHead = e; else hiTail.next = e;
                    hiTail = e;
                }
            }
            fresh[j] = loHead;
            fresh[j + oldCap] = hiHead;
        }
        return fresh;
    }
    private Node<K, V> find(Object key) {
        if (table == null) return null;
        int h = hash(key);
        for (Node<K, V> e = table[h & (table.length - 1)]; e != null; e = e.next)
            if (e.hash == h && Objects.equals(key, e.getKey())) return e;
        return null;
    }
    private V putValue(int h, K key, V value, boolean onlyIfAbsent) {
        Node<K, V>[] tab = table == null ? resize() : table;
        int i = h & (tab.length - 1);
        Node<K, V> e = tab[i], last = null;
        for (; e != null; last = e, e = e.next) {
            if (e.hash == h && Objects.equals(key, e.getKey())) {
                V old = e.getValue();
                if (!onlyIfAbsent || old == null) e.setValue(value);
                accessed(e);
                return old;
            }
        }
        Node<K, V> n = new Node<K, V>(h, key, value, null);
        if (last == null) tab[i] = n; else last.next = n;
        linkNode(n);
        modCount++;
        if (++size > threshold) resize();
        inserted();
        return null;
    }
    public int size() { return size; }
    public boolean isEmpty() { return size == 0; }
    public V get(Object key) {
        Node<K, V> e = find(key);
        if (e == null) return null;
        accessed(e);
        return e.getValue();
    }
    public boolean containsKey(Object key) { return find(key) != null; }
    public V put(K key, V value) { return putValue(hash(key), key, value, false); }
    public V putIfAbsent(K key, V value) { return putValue(hash(key), key, value, true); }
    public V getOrDefault(Object key, V defaultValue) {
        Node<K, V> e = find(key);
        if (e == null) return defaultValue;
        accessed(e);
        return e.getValue();
    }
    public V remove(Object key) {
        Node<K, V> e = removeNode(key);
        return e == null ? null : e.getValue();
    }
    Node<K, V> removeNode(Object key) {
        if (table == null) return null;
        int h = hash(key);
        int i = h & (table.length - 1);
        for (Node<K, V> e = table[i], prev = null; e != null; prev = e, e = e.next) {
            if (e.hash == h && Objects.equals(key, e.getKey())) {
                if (prev == null) table[i] = e.next; else prev.next = e.next;
                unlinkNode(e);
                size--;
                modCount++;
                return e;
            }
        }
        return null;
    }
    public void clear() {
        if (table != null && size > 0) {
            for (int i = 0; i < table.length; i++) table[i] = null;
            unlinkAll();
            size = 0;
            modCount++;
        }
    }
    public boolean containsValue(Object value) {
        if (table != null)
            for (Node<K, V> b : table)
                for (Node<K, V> e = b; e != null; e = e.next) if (Objects.equals(value, e.getValue())) return true;
        return false;
    }
    public Object clone() { return new HashMap<K, V>(this); }

    // The iteration order: the buckets in table order, each chain in its
    // order. A subclass that keeps another order links and unlinks the
    // nodes as they come and go and walks them itself.
    void linkNode(Node<K, V> n) {}
    void unlinkNode(Node<K, V> n) {}
    void unlinkAll() {}
    void accessed(Node<K, V> e) {}  // a get or a put of a present key
    void inserted() {}              // after a new key is in
    Node<K, V> firstNode() { return size == 0 ? null : bucketFrom(0); }
    Node<K, V> following(Node<K, V> e) { return e.next != null ? e.next : bucketFrom((e.hash & (table.length - 1)) + 1); }
    private Node<K, V> bucketFrom(int index) {
        for (; index < table.length; index++) if (table[index] != null) return table[index];
        return null;
    }

    private abstract class HashIterator<T> implements Iterator<T> {
        Node<K, V> next = firstNode(), current;
        int expected = modCount;
        public final boolean hasNext() { return next != null; }
        final Node<K, V> nextNode() {
            if (modCount != expected) throw new ConcurrentModificationException();
            Node<K, V> e = next;
            if (e == null) throw new NoSuchElementException();
            current = e;
            next = following(e);
            return e;
        }
        public final void remove() {
            if (current == null) throw new IllegalStateException();
            if (modCount != expected) throw new ConcurrentModificationException();
            removeNode(current.getKey());
            current = null;
            expected = modCount;
        }
    }

    public Set<K> keySet() {
        return new AbstractSet<K>() {
            public int size() { return size; }
            public boolean contains(Object o) { return containsKey(o); }
            public boolean remove(Object o) { return removeNode(o) != null; }
            public void clear() { HashMap.this.clear(); }
            public Iterator<K> iterator() {
                return new HashIterator<K>() { public K next() { return nextNode().getKey(); } };
            }
        };
    }
    public Collection<V> values() {
        return new AbstractCollection<V>() {
            public int size() { return size; }
            public void clear() { HashMap.this.clear(); }
            public Iterator<V> iterator() {
                return new HashIterator<V>() { public V next() { return nextNode().getValue(); } };
            }
        };
    }
    public Set<Map.Entry<K, V>> entrySet() {
        return new AbstractSet<Map.Entry<K, V>>() {
            public int size() { return size; }
            public void clear() { HashMap.this.clear(); }
            public Iterator<Map.Entry<K, V>> iterator() {
                return new HashIterator<Map.Entry<K, V>>() { public Map.Entry<K, V> next() { return nextNode(); } };
            }
        };
    }
}
