package java.util;

// A HashMap that iterates in the order its keys were first put, or, with
// access order, last used; removeEldestEntry lets a subclass drop the
// first key after each new one (a cache of bounded size).
public class LinkedHashMap<K, V> extends HashMap<K, V> {
    private Node<K, V> head, tail;
    private final boolean accessOrder;

    public LinkedHashMap() { super(); accessOrder = false; }
    public LinkedHashMap(int initialCapacity) { super(initialCapacity); accessOrder = false; }
    public LinkedHashMap(int initialCapacity, float loadFactor) { super(initialCapacity, loadFactor); accessOrder = false; }
    public LinkedHashMap(int initialCapacity, float loadFactor, boolean accessOrder) {
        super(initialCapacity, loadFactor);
        this.accessOrder = accessOrder;
    }
    public LinkedHashMap(Map<? extends K, ? extends V> m) {
        super();
        accessOrder = false;
        putAll(m);
    }
    protected boolean removeEldestEntry(Map.Entry<K, V> eldest) { return false; }

    void linkNode(Node<K, V> n) {
        n.before = tail;
        n.after = null;
        if (tail == null) head = n; else tail.after = n;
        tail = n;
    }
    void unlinkNode(Node<K, V> n) {
        if (n.before == null) head = n.after; else n.before.after = n.after;
        if (n.after == null) tail = n.before; else n.after.before = n.before;
        n.before = n.after = null;
    }
    void unlinkAll() { head = tail = null; }
    void accessed(Node<K, V> e) {
        if (!accessOrder || e == tail) return;
        unlinkNode(e);
        linkNode(e);
    }
    void inserted() {
        if (head != null && removeEldestEntry(head)) removeNode(head.getKey());
    }
    Node<K, V> firstNode() { return head; }
    Node<K, V> following(Node<K, V> e) { return e.after; }
    public Object clone() { return new LinkedHashMap<K, V>(this); }
}
