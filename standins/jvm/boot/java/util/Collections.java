package java.util;

public final class Collections {
    private Collections() {}

    public static <T extends Comparable<? super T>> void sort(List<T> list) { list.sort(null); }
    public static <T> void sort(List<T> list, Comparator<? super T> c) { list.sort(c); }
    public static void reverse(List<?> list) { reverseList(list); }
    private static <T> void reverseList(List<T> list) {
        for (int i = 0, j = list.size() - 1; i < j; i++, j--) {
            T t = list.get(i);
            list.set(i, list.get(j));
            list.set(j, t);
        }
    }
    public static void swap(List<?> list, int i, int j) { swapIn(list, i, j); }
    private static <T> void swapIn(List<T> list, int i, int j) { list.set(i, list.set(j, list.get(i))); }
    public static void shuffle(List<?> list, Random random) {
        for (int i = list.size(); i > 1; i--) swap(list, i - 1, random.nextInt(i));
    }
    public static void shuffle(List<?> list) { shuffle(list, new Random()); }
    public static <T extends Object & Comparable<? super T>> T max(Collection<? extends T> c) {
        Iterator<? extends T> it = c.iterator();
        T best = it.next();
        while (it.hasNext()) { T e = it.next(); if (e.compareTo(best) > 0) best = e; }
        return best;
    }
    public static <T extends Object & Comparable<? super T>> T min(Collection<? extends T> c) {
        Iterator<? extends T> it = c.iterator();
        T best = it.next();
        while (it.hasNext()) { T e = it.next(); if (e.compareTo(best) < 0) best = e; }
        return best;
    }
    public static <T> T max(Collection<? extends T> c, Comparator<? super T> cmp) {
        Iterator<? extends T> it = c.iterator();
        T best = it.next();
        while (it.hasNext()) { T e = it.next(); if (cmp.compare(e, best) > 0) best = e; }
        return best;
    }
    public static <T> T min(Collection<? extends T> c, Comparator<? super T> cmp) {
        Iterator<? extends T> it = c.iterator();
        T best = it.next();
        while (it.hasNext()) { T e = it.next(); if (cmp.compare(e, best) < 0) best = e; }
        return best;
    }
    public static int frequency(Collection<?> c, Object o) {
        int n = 0;
        for (Object e : c) if (Objects.equals(o, e)) n++;
        return n;
    }
    public static <T> boolean addAll(Collection<? super T> c, T... elements) {
        boolean changed = false;
        for (T e : elements) changed |= c.add(e);
        return changed;
    }
    public static <T> Comparator<T> reverseOrder() {
        return new Comparator<T>() {
            public int compare(T a, T b) { return ((Comparable<T>) b).compareTo(a); }
        };
    }
    public static <T> Comparator<T> reverseOrder(final Comparator<T> c) {
        if (c == null) return reverseOrder();
        return new Comparator<T>() {
            public int compare(T a, T b) { return c.compare(b, a); }
        };
    }
    public static <T> List<T> nCopies(int n, T o) {
        if (n < 0) throw new IllegalArgumentException("List length = " + n);
        ArrayList<T> r = new ArrayList<T>(n);
        for (int i = 0; i < n; i++) r.add(o);
        return unmodifiableList(r);
    }
    public static <T> List<T> emptyList() { return unmodifiableList(new ArrayList<T>()); }
    public static <T> Set<T> emptySet() { return unmodifiableSet(new HashSet<T>()); }
    public static <K, V> Map<K, V> emptyMap() { return unmodifiableMap(new HashMap<K, V>()); }
    public static <T> List<T> singletonList(T o) {
        ArrayList<T> r = new ArrayList<T>(1);
        r.add(o);
        return unmodifiableList(r);
    }
    public static <T> List<T> unmodifiableList(final List<? extends T> list) {
        return new AbstractList<T>() {
            public int size() { return list.size(); }
            public T get(int index) { return list.get(index); }
        };
    }
    public static <T> Set<T> unmodifiableSet(final Set<? extends T> set) {
        return new AbstractSet<T>() {
            public int size() { return set.size(); }
            public boolean contains(Object o) { return set.contains(o); }
            public Iterator<T> iterator() { return readOnly(set.iterator()); }
        };
    }
    public static <T> Collection<T> unmodifiableCollection(final Collection<? extends T> c) {
        return new AbstractCollection<T>() {
            public int size() { return c.size(); }
            public boolean contains(Object o) { return c.contains(o); }
            public Iterator<T> iterator() { return readOnly(c.iterator()); }
        };
    }
    public static <K, V> Map<K, V> unmodifiableMap(final Map<? extends K, ? extends V> m) {
        return new AbstractMap<K, V>() {
            public int size() { return m.size(); }
            public boolean containsKey(Object key) { return m.containsKey(key); }
            public V get(Object key) { return m.get(key); }
            public Set<Map.Entry<K, V>> entrySet() {
                final Set<? extends Map.Entry<? extends K, ? extends V>> entries = m.entrySet();
                return new AbstractSet<Map.Entry<K, V>>() {
                    public int size() { return entries.size(); }
                    public Iterator<Map.Entry<K, V>> iterator() {
                        final Iterator<? extends Map.Entry<? extends K, ? extends V>> it = entries.iterator();
                        return new Iterator<Map.Entry<K, V>>() {
                            public boolean hasNext() { return it.hasNext(); }
                            public Map.Entry<K, V> next() {
                                Map.Entry<? extends K, ? extends V> e = it.next();
                                return new AbstractMap.SimpleEntry<K, V>(e.getKey(), e.getValue()) {
                                    public V setValue(V v) { throw new UnsupportedOperationException(); }
                                };
                            }
                            public void remove() { throw new UnsupportedOperationException(); }
                        };
                    }
                };
            }
        };
    }
    static <T> Iterator<T> readOnly(final Iterator<? extends T> it) {
        return new Iterator<T>() {
            public boolean hasNext() { return it.hasNext(); }
            public T next() { return it.next(); }
            public void remove() { throw new UnsupportedOperationException(); }
        };
    }
}
