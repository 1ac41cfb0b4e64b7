import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Comparator;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.LinkedList;
import java.util.List;
import java.util.ListIterator;
import java.util.Optional;
import java.util.PriorityQueue;
import java.util.StringJoiner;
import java.util.Map;
import java.util.Random;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

// The edges of the class library that programs run into: splitting and
// regular expressions, format flags, the iteration order of hash tables
// after growth and removal, navigation of sorted maps, queues that wrap,
// list iterators, seeded random numbers, the extreme integers and a
// recursion some thousands of calls deep.
public class LibraryEdges {
    static void show(String label, Object value) { System.out.println(label + ": " + value); }
    static long sumTo(int n) { return n == 0 ? 0 : n + sumTo(n - 1); }

    public static void main(String[] args) {
        show("split limit", Arrays.toString("a:b:c:d".split(":", 2)) + Arrays.toString("a:b::".split(":", -1)));
        show("split lead", Arrays.toString(":a:b".split(":")) + Arrays.toString("".split(",")) + " " + "".split(",").length);
        show("split class", Arrays.toString("one, two;three  four".split("[,;\\s]+")) + Arrays.toString("a|b|c".split("\\|")));
        show("split empty", Arrays.toString("abc".split("")));
        show("replace", "aaa".replace("aa", "b") + " " + "abc".replace("", "-") + " " + "x.y.z".replaceAll("\\.", "/"));
        show("groups", "2024-01-15".replaceAll("(\\d+)-(\\d+)-(\\d+)", "$3.$2.$1") + " " + "aaa".replaceAll("a*", "X"));
        Matcher m = Pattern.compile("(\\w+)@(\\w+)\\.com").matcher("mail ann@site.com or bob@host.com now");
        StringBuilder found = new StringBuilder();
        while (m.find()) found.append(m.group(1)).append(" at ").append(m.group(2)).append(" [").append(m.start()).append(',').append(m.end()).append("] ");
        show("find", found.toString().trim());
        show("matches", "abc123".matches("[a-c]+\\d{2,3}") + " " + "ab".matches("a|ab") + " " + "aab".matches("a*?b") + " " + "x".matches("^x$")
             + " " + "cat catalog".replaceAll("\\bcat\\b", "dog") + " " + "a1b22".replaceAll("(?:\\d)+", "#"));
        show("lazy", "<b>bold</b>".replaceAll("<.+?>", "") + " " + "<b>bold</b>".replaceAll("<.+>", "_"));
        show("text", "Hello".lastIndexOf("l") + " " + "Hello".indexOf('z') + " " + "abc".compareToIgnoreCase("ABD") + " " + "  ".trim().isEmpty()
             + " " + String.valueOf(new char[] { 'o', 'k' }, 1, 1) + " " + "tESt".toLowerCase() + " [" + "ab".repeat(3) + "|"
             + "ab".repeat(0) + "|" + " \u2003x y\t".strip() + "|" + "  x ".stripLeading() + "|" + "  x ".stripTrailing() + "] "
             + " \t ".isBlank() + " " + "a".isBlank());
        StringBuilder sb = new StringBuilder("abc");
        sb.insert(3, "d").delete(1, 99).append(1.5f).insert(0, 7L).reverse();
        show("builder", sb + " " + sb.length() + " " + new StringBuffer("xy").append('z').reverse());

        show("format", String.format("[%-6s][%6.2f][%+.1f][%,.2f][%x][%o][%S][%10.3e][%05d][%-5b][%h]", "ab", -1.005, 2.25, 1234567.891,
                                     -255L, 511, "up", 6.02214076e23, -42, true, "hi"));
        show("format2", String.format("%3$s-%1$s-%2$s %% %4$c%n", "a", "b", "c", 'Z').trim() + String.format("|%.0f|%.3f|%e|", 0.5, -0.0, 0.0));

        Map<String, Integer> table = new HashMap<String, Integer>();
        String[] keys = { "Aa", "BB", "zeta", "alpha", "C#", "x", "yy", "Aa" };
        for (int i = 0; i < keys.length; i++) table.put(keys[i], i);
        table.remove("zeta");
        table.put("zeta", 99);
        for (int i = 0; i < 70; i++) table.put("k" + (i * 37 % 101), -i);
        StringBuilder order = new StringBuilder();
        int shown = 0;
        for (Map.Entry<String, Integer> e : table.entrySet()) {
            if (shown++ < 20) order.append(e.getKey()).append('=').append(e.getValue()).append(' ');
        }
        show("hash order", order.toString().trim() + " size " + table.size());
        Map<Integer, String> ints = new HashMap<Integer, String>();
        for (int i : new int[] { -1, 17, 1 << 20, Integer.MIN_VALUE, 33, 0, -65536 }) ints.put(i, "v" + i);
        show("int keys", ints.keySet() + " " + ints.containsKey(1 << 20) + " " + ints.get(-1));
        HashSet<Character> letters = new HashSet<Character>();
        for (char c : "mississippi river".toCharArray()) letters.add(c);
        show("char set", letters);

        LinkedHashMap<String, Integer> cache = new LinkedHashMap<String, Integer>(4, 0.75f, true) {
            protected boolean removeEldestEntry(Map.Entry<String, Integer> eldest) { return size() > 3; }
        };
        for (String k : "a b c a d b e a".split(" ")) cache.put(k, cache.getOrDefault(k, 0) + 1);
        LinkedHashMap<String, Integer> inOrder = new LinkedHashMap<String, Integer>();
        for (String k : "zeta alpha mid alpha omega".split(" ")) inOrder.put(k, k.length());
        inOrder.remove("mid");
        inOrder.put("mid", 0);
        LinkedHashSet<Integer> seen = new LinkedHashSet<Integer>();
        for (int i : new int[] { 5, 3, 5, 9, 1, 3 }) seen.add(i);
        show("linked", cache + " " + inOrder + " " + seen + " " + new HashMap<String, Integer>(inOrder));
        TreeMap<Integer, String> tree = new TreeMap<Integer, String>();
        for (int i : new int[] { 50, 20, 80, 10, 30, 70, 90 }) tree.put(i, "n" + i);
        show("tree", tree + " floor 55=" + tree.floorKey(55) + " ceiling 55=" + tree.ceilingKey(55) + " higher 90=" + tree.higherKey(90)
             + " lower 10=" + tree.lowerKey(10) + " first=" + tree.firstEntry() + " poll=" + tree.pollLastEntry() + " " + tree.size());
        TreeMap<String, Integer> byLength = new TreeMap<String, Integer>(new Comparator<String>() {
            public int compare(String a, String b) { return a.length() != b.length() ? a.length() - b.length() : a.compareTo(b); }
        });
        for (String w : "pear fig banana kiwi apple date".split(" ")) byLength.put(w, w.length());
        show("tree cmp", byLength.keySet());

        ArrayDeque<Integer> ring = new ArrayDeque<Integer>();
        int taken = 0;
        for (int i = 0; i < 100; i++) {
            ring.addLast(i);
            if (i % 3 == 0) taken += ring.pollFirst();
            if (i % 7 == 0) ring.addFirst(-i);
        }
        show("deque", ring.size() + " " + taken + " " + ring.peekFirst() + " " + ring.peekLast());
        Iterator<Integer> back = ring.descendingIterator();
        show("descending", back.next() + " " + back.next());

        List<String> names = new LinkedList<String>(Arrays.asList("ann", "bob", "cid", "dan"));
        for (ListIterator<String> it = names.listIterator(); it.hasNext();) {
            String n = it.next();
            if (n.startsWith("b")) it.remove();
            else if (n.startsWith("c")) it.add("cat");
            else it.set(n.toUpperCase());
        }
        show("list iterator", names + " " + names.indexOf("cat") + " " + names.contains("bob"));
        List<Integer> fixed = Arrays.asList(3, 1, 2);
        fixed.set(0, 9);
        try {
            fixed.add(4);
        } catch (UnsupportedOperationException e) {
            show("fixed list", fixed + " refuses add");
        }
        List<Integer> shuffled = new ArrayList<Integer>();
        for (int i = 0; i < 10; i++) shuffled.add(i);
        Collections.shuffle(shuffled, new Random(7));
        show("shuffle", shuffled + " max " + Collections.max(shuffled) + " freq " + Collections.frequency(shuffled, 3));
        List<Integer> middle = shuffled.subList(2, 7);
        Collections.sort(middle);
        middle.remove(0);
        middle.add(1, 42);
        shuffled.subList(0, 2).clear();
        show("sublist", shuffled + " " + shuffled.subList(1, 3).indexOf(42));
        List<String> sorted = new ArrayList<String>(Arrays.asList("b", "C", "a", "B"));
        Collections.sort(sorted, Collections.reverseOrder());
        show("reverse order", sorted + " " + Collections.nCopies(3, "ab"));
        Comparator<String> byLen = new Comparator<String>() {
            public int compare(String a, String b) { return a.length() - b.length(); }
        };
        List<String> words = new ArrayList<String>(Arrays.asList("ccc", "a", "bb", "aa", "c"));
        words.sort(byLen.reversed().thenComparing(Comparator.<String>naturalOrder()));
        show("comparators", words);

        Random random = new Random(2024);
        show("random", random.nextInt() + " " + random.nextInt(100) + " " + random.nextLong() + " " + random.nextBoolean() + " "
             + random.nextDouble() + " " + random.nextFloat() + " " + String.format("%.6f", random.nextGaussian()));
        int min = Integer.MIN_VALUE;
        int minusOne = args.length - 1;
        show("extremes", (min / minusOne) + " " + (min % minusOne) + " " + Math.abs(min) + " " + Integer.toHexString(min) + " "
             + Long.toString(Long.MIN_VALUE, 16) + " " + Integer.parseInt("-0") + " " + (long) Float.POSITIVE_INFINITY + " " + (int) -1e20
             + " " + (0.0 == -0.0) + " " + Double.compare(0.0, -0.0) + " " + Double.valueOf(Double.NaN).equals(Double.NaN));
        show("reals", 1e21 + " " + 1e-7 + " " + 123456789.125 + " " + 0.001 + " " + 1234567.0 + " " + 1.0E10f + " " + Float.MAX_VALUE + " "
             + Double.MIN_VALUE + " " + (0.1f + 0.2f) + " " + (float) 1e-10 + " " + 100.0f / 3);
        show("recursion", sumTo(3000));
        PriorityQueue<Integer> heap = new PriorityQueue<Integer>();
        for (int v : new int[] { 42, 7, 19, 3, 88, 7, 25, 1, 64, 12 }) heap.add(v);
        heap.remove(19);
        StringBuilder polled = new StringBuilder();
        for (int i = 0; i < 4; i++) polled.append(heap.poll()).append(' ');
        PriorityQueue<String> longest = new PriorityQueue<String>(5, new Comparator<String>() {
            public int compare(String a, String b) { return b.length() - a.length(); }
        });
        for (String w : "a quick brown fox jumps over the lazy dog".split(" ")) longest.offer(w);
        PriorityQueue<Integer> heapified = new PriorityQueue<Integer>(Arrays.asList(9, 4, 7, 1, 8, 2, 6));
        show("heap", heap + " polled " + polled + longest + " " + longest.peek() + " " + heapified);
        StringJoiner joiner = new StringJoiner(", ", "{", "}");
        joiner.setEmptyValue("none");
        String before = joiner.toString();
        joiner.add("x").add("y");
        show("joiner", before + " " + joiner + " " + joiner.length() + " " + Optional.ofNullable(null) + " " + Optional.of(5)
             + " " + Optional.empty().orElse("dflt") + " " + Optional.of("v").isPresent());
        show("hashes", Arrays.hashCode(new int[] { 1, 2 }) + " " + Arrays.asList(1, 2).hashCode() + " " + "Aa".hashCode() + " "
             + Boolean.valueOf(true).hashCode() + " " + Double.valueOf(1.5).hashCode() + " " + Long.valueOf(-1L).hashCode() + " "
             + new AbstractMapEntry().hash());
    }

    static final class AbstractMapEntry {
        int hash() {
            Map<String, Integer> m = new HashMap<String, Integer>();
            m.put("k", 7);
            return m.entrySet().iterator().next().hashCode() + m.hashCode();
        }
    }
}
