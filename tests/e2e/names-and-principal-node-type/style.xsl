<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
<xsl:output method="text"/>
<!-- Nodes without an expanded name have an empty name; name tests match
     the principal node type of their axis only. -->
<xsl:template match="/">
<xsl:for-each select="/ | //node() | //@*">
  <xsl:value-of select="concat('[', name(), '|', local-name(), '|', not(name()), '|', name() = '', ']')"/>
</xsl:for-each>
<xsl:for-each select="//e/namespace::p">
  <xsl:value-of select="concat('[', name(), '|', local-name(), ']')"/>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="//e/node() | //@*">
  <xsl:if test="not(name())">unnamed </xsl:if>
</xsl:for-each>
<xsl:text>&#10;</xsl:text>
<xsl:value-of select="concat(count(//@x/self::*), count(//@x/ancestor-or-self::*), count(//@x/self::x), count(//e/namespace::*/self::*), count(//@x/descendant-or-self::*), count(//@p:y/self::p:*), count(//@x/self::node()), count(//@x/ancestor-or-self::node()), count(//e/namespace::p/self::node()), count(//e/namespace::*), count(//@*))"/>
<xsl:text>&#10;</xsl:text>
<xsl:for-each select="//e/@* | //e/*">
  <xsl:choose><xsl:when test="self::*">element </xsl:when><xsl:otherwise>other </xsl:otherwise></xsl:choose>
</xsl:for-each>
<xsl:apply-templates select="//e/@*"/>
</xsl:template>
<xsl:template match="@*[self::*]">wrong </xsl:template>
<xsl:template match="@*">attribute </xsl:template>
</xsl:stylesheet>
