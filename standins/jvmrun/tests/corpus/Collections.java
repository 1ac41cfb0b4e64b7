import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedList;
import java.util.List;
import java.util.Map;
import java.util.Queue;
import java.util.Set;
import java.util.TreeSet;

// Lists, queues, maps and sets as a user's program uses them: an inventory,
// a breadth-first search over a small graph and a few set operations.
public class Collections {
    enum Category { FRUIT, VEGETABLE, DAIRY }

    static final class Item {
        final String name;
        final Category category;
        int quantity;
        Item(String name, Category category, int quantity) { this.name = name; this.category = category; this.quantity = quantity; }
        public String toString() { return name + "x" + quantity; }
        public boolean equals(Object o) { return o instanceof Item && ((Item) o).name.equals(name); }
        public int hashCode() { return name.hashCode(); }
    }

    static String describe(Category c) {
        switch (c) {
            case FRUIT: return "sweet";
            case VEGETABLE: return "green";
            default: return "cold";
        }
    }

    public static void main(String[] args) {
        List<Item> items = new ArrayList<Item>();
        items.add(new Item("apple", Category.FRUIT, 5));
        items.add(new Item("milk", Category.DAIRY, 2));
        items.add(new Item("leek", Category.VEGETABLE, 0));
        items.add(1, new Item("pear", Category.FRUIT, 3));
        items.add(new Item("cheese", Category.DAIRY, 1));
        System.out.println(items + " size " + items.size());
        for (Iterator<Item> it = items.iterator(); it.hasNext();)
            if (it.next().quantity == 0) it.remove();
        System.out.println("in stock: " + items + ", has pear " + items.contains(new Item("pear", null, 0)));
        Map<Category, List<Item>> byCategory = new HashMap<Category, List<Item>>();
        for (Item item : items) {
            List<Item> list = byCategory.get(item.category);
            if (list == null) byCategory.put(item.category, list = new ArrayList<Item>());
            list.add(item);
        }
        for (Category c : Category.values())
            System.out.println(c + " (" + c.ordinal() + ", " + describe(c) + "): " + byCategory.get(c));
        System.out.println(Category.valueOf("DAIRY").compareTo(Category.FRUIT) + " " + Category.FRUIT.name());

        Map<Integer, List<Integer>> graph = new HashMap<Integer, List<Integer>>();
        int[][] edges = { { 1, 2 }, { 1, 3 }, { 2, 4 }, { 3, 4 }, { 4, 5 }, { 5, 6 }, { 3, 7 } };
        for (int[] e : edges) {
            for (int k = 0; k < 2; k++) {
                List<Integer> next = graph.get(e[k]);
                if (next == null) graph.put(e[k], next = new LinkedList<Integer>());
                next.add(e[1 - k]);
            }
        }
        Map<Integer, Integer> distance = new HashMap<Integer, Integer>();
        Queue<Integer> queue = new ArrayDeque<Integer>();
        queue.add(1);
        distance.put(1, 0);
        while (!queue.isEmpty()) {
            int node = queue.poll();
            for (int next : graph.get(node)) {
                if (!distance.containsKey(next)) {
                    distance.put(next, distance.get(node) + 1);
                    queue.offer(next);
                }
            }
        }
        System.out.println("distances: " + distance);

        Deque<String> stack = new ArrayDeque<String>();
        for (String token : "3 4 + 2 * 7 -".split(" ")) {
            if (token.matches("-?\\d+")) {
                stack.push(token);
            } else {
                int right = Integer.parseInt(stack.pop()), left = Integer.parseInt(stack.pop());
                int r = token.equals("+") ? left + right : token.equals("*") ? left * right : left - right;
                stack.push(String.valueOf(r));
            }
        }
        System.out.println("rpn: " + stack.peek() + " depth " + stack.size());

        LinkedList<String> line = new LinkedList<String>();
        line.addFirst("b");
        line.addLast("c");
        line.addFirst("a");
        line.add(2, "x");
        System.out.println(line + " first " + line.getFirst() + " last " + line.removeLast() + " then " + line);

        Set<String> a = new HashSet<String>();
        Set<String> b = new HashSet<String>();
        for (String s : "red green blue yellow black white".split(" ")) a.add(s);
        for (String s : "blue purple white orange".split(" ")) b.add(s);
        Set<String> union = new TreeSet<String>(a);
        union.addAll(b);
        Set<String> common = new TreeSet<String>(a);
        common.retainAll(b);
        System.out.println("union " + union + " common " + common + " a " + a);

        Map<String, Integer> big = new HashMap<String, Integer>();
        for (int i = 0; i < 40; i++) big.put("key" + i, i * i);
        big.remove("key7");
        int total = 0;
        for (int v : big.values()) total += v;
        System.out.println(big.size() + " " + total + " " + big.get("key13") + " " + big.getOrDefault("nope", -1));
        StringBuilder keys = new StringBuilder();
        for (String k : big.keySet()) keys.append(k.substring(3)).append(' ');
        System.out.println(keys.toString().trim());
        List<Integer> numbers = new ArrayList<Integer>();
        for (int i = 0; i < 10; i++) numbers.add(i * 3 % 7);
        numbers.remove(Integer.valueOf(6));
        numbers.remove(0);
        System.out.println(numbers + " " + numbers.indexOf(5) + " " + numbers.subList(2, 5));
    }
}
